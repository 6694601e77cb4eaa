#pragma once
// One connection's bytes within the desk's limits: a request must come whole before its time
// is up and within its number of bytes, and a client must take each part of an answer in
// time. A read that would go beyond either fails, which ends the connection; so no client
// holds its thread longer than the limits allow.

#include <chrono>
#include <cstddef>

#include <sys/types.h>
#include <sys/uio.h>

#include "host/desk/http/Connections.h"

namespace host::desk {

class ConnectionStream {
public:
    ConnectionStream(int socket, const ConnectionLimits& limits) : socket_(socket), limits_(limits) {}

    // Waits until a request begins to come, for as long as a connection may be idle; false when
    // none came or the client closed the connection. held: bytes of it were read already.
    bool waitForRequest(bool held) const;
    // A request begins: its time and its bytes are counted from here.
    void beginRequest();
    // A read ran out of time or bytes: the connection is to end.
    bool hasFailed() const { return failed_; }

    // What the socket has, up to size: the count, 0 at the end of the connection, -1 when it
    // failed or the request ran out of time or bytes.
    ssize_t read(char* into, std::size_t size);
    // Part of the pieces, in their order, once the client takes it in time: the count sent, or -1.
    ssize_t write(const iovec* pieces, std::size_t count);

private:
    using Clock = std::chrono::steady_clock;

    int socket_;
    ConnectionLimits limits_;
    Clock::time_point deadline_ = Clock::now();
    std::size_t bytesLeft_ = 0;
    bool failed_ = false;
};

}  // namespace host::desk
