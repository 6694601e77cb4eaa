/*
 * Keeps the list of open connections, one for each serving thread, and holds it to the limits on
 * connections and event streams. A thread admits its socket, marks each wait for a request, may
 * turn its connection into a stream, and removes it at the end, all found by its thread id. Ending
 * a connection from another thread only marks it closing and shuts its socket down; the entry
 * stays until its own thread removes it.
 */
#include "host/desk/http/Connections.h"

#include <algorithm>

#include <poll.h>
#include <sys/socket.h>

namespace host::desk {

namespace {

// Wakes the thread that reads or writes the socket: its next read ends, its next write fails.
// The thread itself closes the socket, so its number is never reused while it is known here.
void endSocket(int socket) { ::shutdown(socket, SHUT_RDWR); }

// A timeout of 0 looks at the socket's state without waiting.
bool peerHasGone(int socket) {
    pollfd state{socket, POLLRDHUP, 0};
    return ::poll(&state, 1, 0) > 0 && (state.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

}  // namespace

Connections::Admission Connections::admit(int socket) {
    std::lock_guard lock(mutex_);
    if (closed_) return Admission::closing;
    // Closing connections are not counted, so ending one makes room at once, though its entry may
    // still be in the list.
    if (countOpen(false) + countOpen(true) >= limits_.connections && !endLongestWaiting()) return Admission::refused;
    // The calling thread becomes the connection's key, so admit must run on the thread that will
    // serve it.
    connections_.push_back({socket, std::this_thread::get_id(), Clock::now()});
    return Admission::served;
}

void Connections::remove() {
    std::lock_guard lock(mutex_);
    // Must come before the thread closes its socket, or a reused number could be shut down through
    // the old entry.
    std::erase_if(connections_, [](const Connection& connection) { return connection.thread == std::this_thread::get_id(); });
    streamEnded_.notify_all();
}

void Connections::awaitRequest() {
    std::lock_guard lock(mutex_);
    if (Connection* connection = ofThisThread()) {
        connection->waitingSince = Clock::now();
        // Notifying before the flag is cleared loses nothing: a waiter needs the mutex, held here,
        // to count again.
        if (connection->streaming) streamEnded_.notify_all();
        connection->streaming = false;
    }
}

bool Connections::awaitNoStreams(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    return streamEnded_.wait_for(lock, wait, [this] { return countOpen(true) == 0; });
}

bool Connections::beginEventStream() {
    std::lock_guard lock(mutex_);
    Connection* connection = ofThisThread();
    if (connection == nullptr) return false;
    // Only at the limit are streams checked for a page that has gone; the count is then taken
    // again.
    if (countOpen(true) >= limits_.eventStreams) endStreamsWhosePageHasGone();
    if (countOpen(true) >= limits_.eventStreams) return false;
    connection->streaming = true;
    return true;
}

bool Connections::closesAfterAnswer() {
    std::lock_guard lock(mutex_);
    Connection* connection = ofThisThread();
    return connection == nullptr || connection->closing;
}

void Connections::closeAll() {
    std::lock_guard lock(mutex_);
    // Set under the same lock as the loop, so no connection can be admitted after it and miss
    // being ended.
    closed_ = true;
    for (Connection& connection : connections_) {
        connection.closing = true;
        endSocket(connection.socket);
    }
}

Connections::Connection* Connections::ofThisThread() {
    auto found = std::find_if(connections_.begin(), connections_.end(), [](const Connection& connection) {
        return connection.thread == std::this_thread::get_id();
    });
    return found == connections_.end() ? nullptr : &*found;
}

std::size_t Connections::countOpen(bool streaming) const {
    return static_cast<std::size_t>(std::count_if(connections_.begin(), connections_.end(), [&](const Connection& connection) {
        return !connection.closing && connection.streaming == streaming;
    }));
}

bool Connections::endLongestWaiting() {
    Connection* longest = nullptr;
    for (Connection& connection : connections_) {
        // Event streams are never ended to make room; if only those are open, the newcomer is
        // refused.
        if (connection.closing || connection.streaming) continue;
        if (longest == nullptr || connection.waitingSince < longest->waitingSince) longest = &connection;
    }
    if (longest == nullptr) return false;
    longest->closing = true;
    endSocket(longest->socket);
    return true;
}

void Connections::endStreamsWhosePageHasGone() {
    for (Connection& connection : connections_) {
        if (connection.closing || !connection.streaming || !peerHasGone(connection.socket)) continue;
        connection.closing = true;
        endSocket(connection.socket);
    }
}

}  // namespace host::desk
