/*
 * Reads and writes one socket with a poll before each transfer, so that no call blocks past its
 * limit. For each request the caller first uses waitForRequest, then beginRequest, which sets the
 * deadline and the byte allowance that read and refill work against. Bytes go from the socket into
 * a buffer and from there to the reader; what one request leaves there serves the next. Writing
 * has its own time limit, counted anew for each wait.
 */
#include "host/desk/ConnectionStream.h"

#include <algorithm>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace host::desk {

namespace {

int millisecondsUntil(std::chrono::steady_clock::time_point until) {
    // Rounded up, so that 0.4 ms left waits 1 ms instead of polling with 0 in a loop. A time
    // already past gives 0, and the upper bound keeps the value within an int.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, 1'000'000));
}

bool waitFor(int socket, short event, int milliseconds) {
    pollfd state{socket, event, 0};
    for (;;) {
        const int ready = ::poll(&state, 1, milliseconds);
        // A hang-up or socket error also makes poll return a positive count; the recv or send that
        // follows then finds out which.
        if (ready >= 0 || errno != EINTR) return ready > 0;
    }
}

void readAddress(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

}  // namespace

bool ConnectionStream::waitForRequest() {
    // Buffered bytes must be looked at first: poll knows nothing of what was already taken from
    // the socket.
    if (taken_ < filled_) return true;
    return waitFor(socket_, POLLIN, static_cast<int>(limits_.idleTime.count()));
}

void ConnectionStream::beginRequest() {
    // Until this has run the allowance is 0 and a read fails. Bytes left in the buffer count
    // towards the new request, since they are charged when taken, not when received.
    deadline_ = Clock::now() + limits_.requestTime;
    bytesLeft_ = limits_.requestBytes;
}

bool ConnectionStream::waitForBytes(Clock::time_point until) const {
    return waitFor(socket_, POLLIN, millisecondsUntil(until));
}

bool ConnectionStream::is_readable() const { return taken_ < filled_ || waitForBytes(deadline_); }

bool ConnectionStream::is_writable() const {
    return waitFor(socket_, POLLOUT, static_cast<int>(limits_.writeTime.count()));
}

ssize_t ConnectionStream::read(char* into, size_t size) {
    if (bytesLeft_ == 0) {
        failed_ = true;
        return -1;
    }
    if (taken_ == filled_) {
        const ssize_t got = refill();
        if (got <= 0) return got;
    }
    // May give less than was asked for: the smallest of the caller's room, the buffered bytes and
    // the allowance.
    const std::size_t count = std::min({size, filled_ - taken_, bytesLeft_});
    std::memcpy(into, buffer_.data() + taken_, count);
    taken_ += count;
    bytesLeft_ -= count;
    return static_cast<ssize_t>(count);
}

ssize_t ConnectionStream::refill() {
    for (;;) {
        if (!waitForBytes(deadline_)) {
            failed_ = true;
            return -1;
        }
        // Even after poll the socket may have nothing to give; without MSG_DONTWAIT the call could
        // then block past the deadline. The loop waits again for the same deadline.
        const ssize_t got = ::recv(socket_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
        if (got >= 0) {
            taken_ = 0;
            filled_ = static_cast<std::size_t>(got);
            return got;
        }
        if (errno != EAGAIN && errno != EINTR) return -1;
    }
}

ssize_t ConnectionStream::write(const char* from, size_t size) {
    for (;;) {
        if (!is_writable()) return -1;
        // MSG_NOSIGNAL turns writing to a closed connection into an error instead of a SIGPIPE
        // that could end the process. The count returned may be less than size.
        const ssize_t sent = ::send(socket_, from, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) return sent;
        if (errno != EAGAIN && errno != EINTR) return -1;
    }
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // When the call fails, ip and port keep the values the caller gave them.
    if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) readAddress(address, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) readAddress(address, ip, port);
}

}  // namespace host::desk
