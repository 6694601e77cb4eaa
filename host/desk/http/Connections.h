#pragma once
// The connections the desk's server holds, each served on a thread of its own, so that no
// client can keep another one waiting: a slow or silent client holds only its own thread, for
// a bounded time. Each connection is known by the thread that serves it, which is also the
// thread its requests' handlers run on.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace host::desk {

struct ConnectionLimits {
    // Served at once. A connection beyond it makes room by ending the one that has waited
    // longest for a request it has not sent whole: the page's own requests take microseconds.
    std::size_t connections = 64;
    // Pages the desk sends its events to at once; one more is refused.
    std::size_t eventStreams = 8;
    // For a request to come whole (its head and body), from its first byte.
    std::chrono::milliseconds requestTime{5'000};
    // Between the requests of a connection kept open.
    std::chrono::milliseconds idleTime{5'000};
    // For the client to take the next part of an answer.
    std::chrono::milliseconds writeTime{5'000};
    // The bytes of one request, head and body: far beyond what the page sends.
    std::size_t requestBytes = 80 * 1024;
};

class Connections {
public:
    enum class Admission {
        served,   // serve it
        refused,  // every connection is busy answering: tell the client so and close
        closing,  // the server is closing: close at once
    };

    explicit Connections(ConnectionLimits limits) : limits_(limits) {}

    // Takes on the connection served on the calling thread.
    Admission admit(int socket);
    // The calling thread's connection is done; call before its socket closes.
    void remove();

    // The calling thread's connection waits for its next request from now on.
    void awaitRequest();
    // The calling thread's connection becomes an event stream; false when as many streams are
    // open as the limits allow (a stream whose page has gone no longer counts).
    bool beginEventStream();
    // Whether the calling thread's connection was ended by the server: it answers no more.
    bool closesAfterAnswer();

    // Ends every connection, and each one taken on from now on.
    void closeAll();
    // Waits until no connection is an event stream any more, or wait has gone; false then.
    bool awaitNoStreams(std::chrono::milliseconds wait);

private:
    using Clock = std::chrono::steady_clock;
    struct Connection {
        int socket = -1;
        std::thread::id thread;
        Clock::time_point waitingSince;  // for the request it is reading or waiting for
        bool streaming = false;
        bool closing = false;  // ended by the server
    };

    // With the mutex held.
    Connection* ofThisThread();
    std::size_t countOpen(bool streaming) const;
    bool endLongestWaiting();
    void endStreamsWhosePageHasGone();

    ConnectionLimits limits_;
    std::mutex mutex_;
    std::condition_variable streamEnded_;
    std::vector<Connection> connections_;
    bool closed_ = false;
};

}  // namespace host::desk
