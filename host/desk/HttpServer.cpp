#include "host/desk/HttpServer.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "host/desk/ConnectionStream.h"

namespace host::desk {

namespace {

constexpr std::size_t requestsPerConnection = 10'000;
// Connections the system holds for the desk until it accepts them. The library's own queue
// of 5 overflows when a page opens its connections at once, and the system then drops them to
// be tried again a second later.
constexpr int connectionsQueued = 128;

// The library hands each connection it accepts to its task queue: this one starts a thread
// for it, and at shutdown ends every connection and waits for the threads.
class ThreadPerConnection final : public httplib::TaskQueue {
public:
    explicit ThreadPerConnection(Connections& connections) : connections_(connections) {}

    void enqueue(std::function<void()> serve) override {
        {
            std::lock_guard lock(mutex_);
            joinFinished();
            try {
                std::thread thread([this, serve] {
                    serve();
                    std::lock_guard finishing(mutex_);
                    finished_.push_back(std::this_thread::get_id());
                });
                const std::thread::id id = thread.get_id();
                threads_.emplace(id, std::move(thread));
                return;
            } catch (const std::system_error&) {
                // No thread to be had: the connection is served here, within its limits.
            }
        }
        serve();
    }

    void shutdown() override {
        connections_.closeAll();
        std::map<std::thread::id, std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
            finished_.clear();
        }
        for (auto& [id, thread] : threads) thread.join();
    }

private:
    // With the mutex held: each of these threads has nothing left to do but end.
    void joinFinished() {
        for (std::thread::id id : finished_) {
            auto found = threads_.find(id);
            if (found == threads_.end()) continue;
            found->second.join();
            threads_.erase(found);
        }
        finished_.clear();
    }

    Connections& connections_;
    std::mutex mutex_;
    std::map<std::thread::id, std::thread> threads_;
    std::vector<std::thread::id> finished_;
};

// No other socket may listen on the port beside the desk's (the library's default would let
// one): a second desk on the port is refused instead of taking half its requests.
void listenAlone(socket_t socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

void answerBusy(int socket) {
    const std::string body = R"({"error":"the desk is busy with too many connections"})";
    const std::string answer = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    ::send(socket, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace

HttpServer::HttpServer(ConnectionLimits limits) : limits_(limits), connections_(limits) {
    new_task_queue = [this] { return new ThreadPerConnection(connections_); };
    set_socket_options(listenAlone);
    // An answer that says it closes the connection does: the rest of what the client sent (the
    // body of a request refused unread) is never taken for a request.
    set_logger([this](const httplib::Request&, const httplib::Response& response) {
        if (response.get_header_value("Connection") == "close") connections_.closeAfterAnswer();
    });
}

int HttpServer::bindTo(const std::string& address, int port) {
    const int bound = port == 0 ? bind_to_any_port(address) : (bind_to_port(address, port) ? port : -1);
    if (bound <= 0) return -1;
    // Listening again on a listening socket sets its queue anew.
    ::listen(svr_sock_, connectionsQueued);
    return bound;
}

void HttpServer::close() {
    const socket_t listening = svr_sock_.exchange(INVALID_SOCKET);
    if (listening == INVALID_SOCKET) return;
    ::shutdown(listening, SHUT_RDWR);
    ::close(listening);
}

bool HttpServer::process_and_close_socket(socket_t socket) {
    switch (connections_.admit(socket)) {
    case Connections::Admission::served: serve(socket); break;
    case Connections::Admission::refused: answerBusy(socket); break;
    case Connections::Admission::closing: break;
    }
    connections_.remove();
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    return true;
}

void HttpServer::serve(int socket) {
    // Each frame goes out as soon as it is written.
    int yes = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    ConnectionStream stream(socket, limits_);
    for (std::size_t answered = 0; answered < requestsPerConnection; ++answered) {
        connections_.awaitRequest();
        if (!stream.waitForRequest()) return;
        stream.beginRequest();
        const bool lastRequest = answered + 1 == requestsPerConnection;
        bool clientCloses = false;
        if (!process_request(stream, lastRequest, clientCloses, nullptr)) return;
        if (clientCloses || stream.hasFailed() || connections_.closesAfterAnswer()) return;
    }
}

std::string whyCannotListen(const std::string& address, int port) {
    const std::string place = address + ":" + std::to_string(port);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (const int failure = ::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found); failure != 0)
        return "cannot listen on " + place + ": " + ::gai_strerror(failure);
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    const int probe = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    if (probe < 0) return "cannot listen on " + place + ": " + std::strerror(errno);
    listenAlone(probe);
    const int bound = ::bind(probe, found->ai_addr, found->ai_addrlen);
    const int failure = errno;
    ::close(probe);
    if (bound == 0) return "cannot listen on " + place;
    switch (failure) {
    case EADDRINUSE:
        return "port " + std::to_string(port) + " on " + address +
               " is in use (another desk or another program listens on it): give another with --port, or "
               "--port 0 for a free one";
    case EACCES: return "cannot listen on " + place + ": ports below 1024 are for the system";
    case EADDRNOTAVAIL: return "cannot listen on " + place + ": " + address + " is no address of this machine";
    default: return "cannot listen on " + place + ": " + std::strerror(failure);
    }
}

}  // namespace host::desk
