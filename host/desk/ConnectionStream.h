#pragma once
// One connection's bytes as cpp-httplib reads and writes them, within the desk's limits: a
// request must come whole before its time is up and within its number of bytes, and a client
// must take each part of an answer in time. A read that would go beyond either fails, which
// ends the connection; so no client holds its thread longer than the limits allow.

#include <array>
#include <chrono>
#include <cstddef>
#include <string>

#include <httplib.h>

#include "host/desk/Connections.h"

namespace host::desk {

class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(int socket, const ConnectionLimits& limits) : socket_(socket), limits_(limits) {}

    // Waits until a request begins to come, for as long as a connection may be idle; false when
    // none came or the client closed the connection.
    bool waitForRequest();
    // A request begins: its time and its bytes are counted from here.
    void beginRequest();
    // A read ran out of time or bytes: the connection is to end.
    bool hasFailed() const { return failed_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* into, size_t size) override;
    ssize_t write(const char* from, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return socket_; }

private:
    using Clock = std::chrono::steady_clock;
    // Waits until the socket has bytes to read, up to until; false when time ran out.
    bool waitForBytes(Clock::time_point until) const;
    // Reads what the socket has into the buffer: the count, 0 at the end of the connection,
    // -1 when it failed or the request ran out of time or bytes.
    ssize_t refill();

    int socket_;
    ConnectionLimits limits_;
    // Bytes read from the socket and not yet taken: the next request may follow at once.
    std::array<char, 4096> buffer_{};
    std::size_t taken_ = 0;
    std::size_t filled_ = 0;
    Clock::time_point deadline_ = Clock::now();
    std::size_t bytesLeft_ = 0;
    bool failed_ = false;
};

}  // namespace host::desk
