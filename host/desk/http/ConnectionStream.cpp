/*
 * Reads and writes a socket by polling it with a time limit and then making a call that does not
 * block. beginRequest must come before the reads of each request, as it sets the deadline and the
 * byte count that they share; each write gets its full time anew.
 */
#include "host/desk/http/ConnectionStream.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/socket.h>

namespace host::desk {

namespace {

int millisecondsUntil(std::chrono::steady_clock::time_point until) {
    // Rounded up, so 0.3 ms left still waits 1 ms; a deadline already past gives 0, which polls
    // once without waiting.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    return static_cast<int>(std::clamp<decltype(left)>(left, 0, 1'000'000));
}

bool waitFor(int socket, short event, int milliseconds) {
    pollfd state{socket, event, 0};
    for (;;) {
        const int ready = ::poll(&state, 1, milliseconds);
        if (ready >= 0 || errno != EINTR) return ready > 0;
    }
}

}  // namespace

bool ConnectionStream::waitForRequest(bool held) const {
    return held || waitFor(socket_, POLLIN, static_cast<int>(limits_.idleTime.count()));
}

void ConnectionStream::beginRequest() {
    deadline_ = Clock::now() + limits_.requestTime;
    bytesLeft_ = limits_.requestBytes;
}

ssize_t ConnectionStream::read(char* into, std::size_t size) {
    for (;;) {
        // With no bytes left, recv would be asked for 0 and its answer would look like the end of
        // the connection.
        if (bytesLeft_ == 0 || !waitFor(socket_, POLLIN, millisecondsUntil(deadline_))) {
            failed_ = true;
            return -1;
        }
        const ssize_t got = ::recv(socket_, into, std::min(size, bytesLeft_), MSG_DONTWAIT);
        if (got >= 0) {
            bytesLeft_ -= static_cast<std::size_t>(got);
            return got;
        }
        // Readiness can be gone by the time of the call; the loop then waits again, against the
        // same deadline.
        if (errno != EAGAIN && errno != EINTR) return -1;
    }
}

ssize_t ConnectionStream::write(const iovec* pieces, std::size_t count) {
    msghdr message{};
    message.msg_iov = const_cast<iovec*>(pieces);
    message.msg_iovlen = count;
    for (;;) {
        if (!waitFor(socket_, POLLOUT, static_cast<int>(limits_.writeTime.count()))) return -1;
        const ssize_t sent = ::sendmsg(socket_, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0) return sent;
        if (errno != EAGAIN && errno != EINTR) return -1;
    }
}

}  // namespace host::desk
