/*
 * Speaks to a loopback server over a plain socket, so that a test controls each byte sent and sees
 * when the connection ends. The constructor connects, send() writes the bytes unchanged, and
 * response() gathers what arrives in received_ through receive() until a whole answer can be cut
 * from the front. Bytes beyond that answer stay there for the next call. closesWithin() reads the
 * socket directly and keeps nothing, so it belongs after the answers a test wants to read.
 */
#include "desk/RawConnection.h"

#include <cctype>
#include <charconv>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace host::desk::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting without end. After the deadline
// the result is 0 and poll only checks what is already there.
int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

std::optional<std::size_t> contentLengthOf(std::string_view head) {
    // Starting with the line break makes the name match only at the beginning of a header line, so
    // "X-Content-Length:" is not taken for it.
    constexpr std::string_view name = "\r\ncontent-length:";
    // Written as a sum because the sizes are unsigned: head.size() - name.size() would wrap to a
    // huge number for a short head.
    for (std::size_t at = 0; at + name.size() <= head.size(); ++at) {
        bool same = true;
        for (std::size_t index = 0; index < name.size() && same; ++index)
            same = std::tolower(static_cast<unsigned char>(head[at + index])) == name[index];
        if (!same) continue;
        std::size_t start = head.find_first_not_of(' ', at + name.size());
        std::size_t length = 0;
        // Stops at the first character that is no digit. For "Content-Length: 12" the space is
        // skipped, 12 is read and the line break ends it.
        std::from_chars(head.data() + start, head.data() + head.size(), length);
        return length;
    }
    return std::nullopt;
}

}  // namespace

RawConnection::RawConnection(int port) {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A socket that could not be made is already -1, so both failures leave -1, which connected()
    // tests.
    if (socket_ >= 0 && ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket_);
        socket_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (socket_ >= 0) ::close(socket_);
}

RawConnection::RawConnection(RawConnection&& other) noexcept
    : socket_(other.socket_), received_(std::move(other.received_)) {
    // Leaves the moved-from object without a socket, so that only one destructor closes it.
    other.socket_ = -1;
}

bool RawConnection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns writing
        // to a closed connection into an error return instead of a SIGPIPE that would end the test
        // process.
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool RawConnection::receive(Clock::time_point deadline) {
    pollfd ready{socket_, POLLIN, 0};
    if (::poll(&ready, 1, millisecondsUntil(deadline)) <= 0) return false;
    char buffer[4096];
    const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
    // 0 means that the server has closed its side, a negative value an error; neither can bring
    // more of an answer.
    if (got <= 0) return false;
    received_.append(buffer, static_cast<std::size_t>(got));
    return true;
}

std::optional<RawResponse> RawConnection::response(std::chrono::milliseconds timeout) {
    // One deadline for head and body together, so a server that sends a byte at a time cannot
    // stretch the wait.
    const Clock::time_point deadline = Clock::now() + timeout;
    std::size_t headEnd = std::string::npos;
    while ((headEnd = received_.find("\r\n\r\n")) == std::string::npos)
        if (!receive(deadline)) return std::nullopt;
    RawResponse answer;
    answer.head = received_.substr(0, headEnd);
    // The status follows the first space: "HTTP/1.1 200 OK" gives 200.
    std::from_chars(answer.head.data() + answer.head.find(' ') + 1, answer.head.data() + answer.head.size(),
                    answer.status);
    // Without the header the body counts as empty, so the answer to a stream is returned as soon
    // as its head is complete.
    const std::size_t bodyLength = contentLengthOf(answer.head).value_or(0);
    // The 4 is the blank line's "\r\n\r\n". A head of 100 bytes with a body of 12 needs 116 bytes
    // in received_.
    while (received_.size() < headEnd + 4 + bodyLength)
        if (!receive(deadline)) return std::nullopt;
    answer.body = received_.substr(headEnd + 4, bodyLength);
    received_.erase(0, headEnd + 4 + bodyLength);
    return answer;
}

bool RawConnection::closesWithin(std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        pollfd ready{socket_, POLLIN, 0};
        if (::poll(&ready, 1, millisecondsUntil(deadline)) <= 0) return false;
        char buffer[4096];
        const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
        // The end of the connection is only seen after the data sent before it has been read, so
        // the loop drains that first. A reset counts as closed too.
        if (got <= 0) return true;
    }
}

}  // namespace host::desk::testing
