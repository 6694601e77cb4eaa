#pragma once
// The desk's HTTP server: its own listening socket, each connection served on a thread of its
// own in a loop that holds it to the connection limits (instead of a fixed pool of threads
// that a few dozen slow or idle clients would fill), and Boost.Beast's parser and serializer
// for the messages. Each request's head is checked before its body is read; a request whose
// body is left unread ends its connection, so that the body is never taken for a request. The
// listening socket is the desk's alone: a second server cannot bind the same port.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/desk/http/Connections.h"
#include "host/desk/http/HttpMessages.h"

namespace host::desk {

class ThreadPerConnection;

class HttpServer {
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
    using HeadChecker = std::function<HeadCheck(const HttpRequest&, HttpResponse&)>;

    HttpServer(ConnectionLimits limits, std::size_t largestBody);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    void get(std::string path, Handler handler);
    void post(std::string path, Handler handler);
    // Runs on each request's head before its body is read; an answer it gives is the request's.
    void checkHeads(HeadChecker checker) { checkHead_ = std::move(checker); }
    // Runs on every answer before it goes out.
    void finishAnswers(Handler finisher) { finishAnswer_ = std::move(finisher); }

    // Binds address and port (0 picks a free one); the port bound, or -1.
    int bindTo(const std::string& address, int port);
    // Serves on the calling thread until close(); false when it could not.
    bool listenAfterBind();

    // For a handler: its connection becomes an event stream; false when as many are open as
    // the limits allow.
    bool beginEventStream() { return connections_.beginEventStream(); }
    // Waits until every event stream has ended (each ends once the page state stops), for at
    // most wait, so that no page sees its stream cut off half-way.
    void awaitStreamsEnded(std::chrono::milliseconds wait) { connections_.awaitNoStreams(wait); }

    // Stops listening, and so serving, whether listenAfterBind has begun or not.
    void close();

private:
    struct Route {
        std::string method;
        std::string path;
        Handler handler;
    };
    class Exchange;

    // Takes the connection on, or answers that the desk is busy, and closes it.
    void takeOn(int socket);
    // The requests of one connection, one after the other, while it keeps to the limits.
    void serve(int socket);
    const Handler* routeOf(const HttpRequest& request) const;

    ConnectionLimits limits_;
    std::size_t largestBody_;
    Connections connections_;
    std::unique_ptr<ThreadPerConnection> threads_;
    std::vector<Route> routes_;
    HeadChecker checkHead_;
    Handler finishAnswer_;

    std::mutex listening_;  // over socket_, serving_ and closing_
    int socket_ = -1;
    bool serving_ = false;
    bool closing_ = false;
};

// Why nothing can listen on address and port, in words for the person who asked for them.
std::string whyCannotListen(const std::string& address, int port);

}  // namespace host::desk
