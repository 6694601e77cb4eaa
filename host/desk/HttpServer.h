#pragma once
// cpp-httplib's server with the desk's own handling of connections. The library parses each
// request and runs its handlers; the desk serves every connection on a thread of its own, in
// a loop that holds it to the connection limits, instead of a fixed pool of threads that a few
// dozen slow or idle clients would fill. The listening socket is the desk's alone: a second
// server cannot bind the same port.

#include <string>

#include <httplib.h>

#include "host/desk/Connections.h"

namespace host::desk {

class HttpServer final : public httplib::Server {
public:
    explicit HttpServer(ConnectionLimits limits);

    // Binds address and port (0 picks a free one); the port bound, or -1.
    int bindTo(const std::string& address, int port);

    // For a handler: its connection becomes an event stream; false when as many are open as
    // the limits allow.
    bool beginEventStream() { return connections_.beginEventStream(); }
    // Waits until every event stream has ended (each ends once the page state stops), for at
    // most wait, so that no page sees its stream cut off half-way.
    void awaitStreamsEnded(std::chrono::milliseconds wait) { connections_.awaitNoStreams(wait); }

    // Stops listening, and so serving, whether listen_after_bind has begun or not (the
    // library's stop does nothing before it has).
    void close();

private:
    bool process_and_close_socket(socket_t socket) override;
    // The requests of one connection, one after the other, while it keeps to the limits.
    void serve(int socket);

    ConnectionLimits limits_;
    Connections connections_;
};

// Why nothing can listen on address and port, in words for the person who asked for them.
std::string whyCannotListen(const std::string& address, int port);

}  // namespace host::desk
