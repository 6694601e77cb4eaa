#include "host/desk/http/HttpServer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "host/api/Text.h"
#include "host/desk/http/ConnectionStream.h"

namespace host::desk {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;

namespace {

constexpr std::size_t requestsPerConnection = 10'000;
// Connections the system holds for the desk until it accepts them: a page opens several at
// once, and a queue that overflows has the system drop them, to be tried again a second later.
constexpr int connectionsQueued = 128;

// No other socket may listen on the port beside the desk's: a second desk on the port is
// refused instead of taking half its requests.
void listenAlone(int socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

int portOf(int socket) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

void answerBusy(int socket) {
    const std::string body = R"({"error":"the desk is busy with too many connections"})";
    const std::string answer = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    ::send(socket, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

// %HH becomes its byte; a % without two hex digits stays as it is.
std::string decoded(std::string_view text, bool plusIsSpace) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char character = text[at];
        if (character == '%' && at + 2 < text.size()) {
            const int high = hexValue(text[at + 1]);
            const int low = hexValue(text[at + 2]);
            if (high >= 0 && low >= 0) {
                result += static_cast<char>(high * 16 + low);
                at += 2;
                continue;
            }
        }
        result += plusIsSpace && character == '+' ? ' ' : character;
    }
    return result;
}

std::vector<std::pair<std::string, std::string>> paramsOf(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> params;
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view piece = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (piece.empty()) continue;
        const std::size_t equals = piece.find('=');
        params.emplace_back(decoded(piece.substr(0, equals), true),
                            equals == std::string_view::npos ? std::string() : decoded(piece.substr(equals + 1), true));
    }
    return params;
}

HttpRequest requestOf(const http::request<http::string_body>& message) {
    HttpRequest request;
    request.method = std::string(message.method_string());
    const std::string_view target(message.target().data(), message.target().size());
    const std::size_t query = target.find('?');
    request.path = decoded(target.substr(0, query), false);
    if (query != std::string_view::npos) request.params = paramsOf(target.substr(query + 1));
    for (const auto& field : message)
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    return request;
}

// Why the parser could not read a head, as the desk's checks would say it of one it could.
HttpResponse refusalOfUnreadableHead(const beast::error_code& error, std::string_view head) {
    HttpResponse response;
    response.status = 400;
    std::string reason = "the request cannot be read";
    if (error == http::error::bad_content_length) {
        std::size_t lengths = 0;
        for (std::size_t at = 0; (at = head.find('\n', at)) != std::string_view::npos;) {
            ++at;
            if (equalsNoCase(head.substr(at, std::min<std::size_t>(15, head.size() - at)), "content-length:")) ++lengths;
        }
        reason = lengths > 1 ? "more than one Content-Length" : "Content-Length is not a number";
    } else if (error == http::error::body_limit) {
        response.status = 413;
        reason = "the body is too large";
    } else if (error == http::error::bad_transfer_encoding) {
        response.status = 411;
        reason = "a body must state its length";
    }
    response.setContent("{\"error\":\"" + reason + "\"}", "application/json");
    return response;
}

// The connection's bytes as Beast reads and writes them, within the connection's limits.
class LimitedStream {
public:
    explicit LimitedStream(ConnectionStream& stream) : stream_(stream) {}

    template <class Buffers>
    std::size_t read_some(const Buffers& buffers, beast::error_code& error) {
        error = {};
        for (auto buffer = net::buffer_sequence_begin(buffers); buffer != net::buffer_sequence_end(buffers); ++buffer) {
            const net::mutable_buffer into = *buffer;
            if (into.size() == 0) continue;
            const ssize_t got = stream_.read(static_cast<char*>(into.data()), into.size());
            if (got > 0) return static_cast<std::size_t>(got);
            if (got == 0) error = net::error::eof;
            else error = net::error::timed_out;
            return 0;
        }
        return 0;
    }
    template <class Buffers>
    std::size_t read_some(const Buffers& buffers) {
        beast::error_code error;
        const std::size_t count = read_some(buffers, error);
        if (error) throw beast::system_error(error);
        return count;
    }
    // The pieces go out together: a head and its body in one segment where they fit.
    template <class Buffers>
    std::size_t write_some(const Buffers& buffers, beast::error_code& error) {
        error = {};
        std::array<iovec, 16> pieces;
        std::size_t count = 0;
        for (auto buffer = net::buffer_sequence_begin(buffers);
             buffer != net::buffer_sequence_end(buffers) && count < pieces.size(); ++buffer) {
            const net::const_buffer from = *buffer;
            if (from.size() > 0) pieces[count++] = {const_cast<void*>(from.data()), from.size()};
        }
        if (count == 0) return 0;
        const ssize_t sent = stream_.write(pieces.data(), count);
        if (sent >= 0) return static_cast<std::size_t>(sent);
        error = net::error::timed_out;
        return 0;
    }
    template <class Buffers>
    std::size_t write_some(const Buffers& buffers) {
        beast::error_code error;
        const std::size_t count = write_some(buffers, error);
        if (error) throw beast::system_error(error);
        return count;
    }

private:
    ConnectionStream& stream_;
};

template <class Message>
void putHeaders(Message& message, const HttpResponse& response) {
    for (const auto& [name, value] : response.headers)
        if (!equalsNoCase(name, "Connection")) message.insert(name, value);
    if (!response.contentType.empty()) message.set(http::field::content_type, response.contentType);
}

// The pieces of an answer that is a stream, each a chunk of its own.
class ChunkSink final : public EventSink {
public:
    explicit ChunkSink(LimitedStream& stream) : stream_(stream) {}
    bool write(std::string_view piece) override {
        if (piece.empty()) return true;  // an empty chunk would end the stream
        beast::error_code error;
        net::write(stream_, http::make_chunk(net::buffer(piece.data(), piece.size())), error);
        return !error;
    }
    void done() override { done_ = true; }
    bool isDone() const { return done_; }

private:
    LimitedStream& stream_;
    bool done_ = false;
};

}  // namespace

// Each connection the server accepts is served on a thread of its own; at shutdown every
// connection ends and the threads are waited for.
class ThreadPerConnection {
public:
    explicit ThreadPerConnection(Connections& connections) : connections_(connections) {}
    ~ThreadPerConnection() { shutdown(); }

    void start(std::function<void()> serve) {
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

    void shutdown() {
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

// One connection's requests and answers: the bytes of a request read ahead wait in its buffer
// for the next.
class HttpServer::Exchange {
public:
    Exchange(HttpServer& server, int socket) : server_(server), stream_(socket, server.limits_), limited_(stream_) {}

    bool waitForRequest() const { return stream_.waitForRequest(buffer_.size() > 0); }
    void beginRequest() { stream_.beginRequest(); }
    // Reads and answers the next request; whether the connection stays open for another.
    bool answerNext(bool last);

private:
    // Reads until the buffer holds a whole head; false when the client stopped first or the
    // request ran out of time or bytes.
    bool readHead();
    void runHandler(const Handler& handler, const HttpRequest& request, HttpResponse& response);
    // Writes the answer; its body moves out.
    bool write(HttpResponse& response, bool keepAlive);
    bool writeRaw(std::string_view bytes);
    bool writeStream(const HttpResponse& response, bool keepAlive);

    HttpServer& server_;
    ConnectionStream stream_;
    LimitedStream limited_;
    beast::flat_buffer buffer_;
};

bool HttpServer::Exchange::answerNext(bool last) {
    http::request_parser<http::string_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(
        std::min<std::size_t>(server_.limits_.requestBytes, std::numeric_limits<std::uint32_t>::max())));
    // The body's own limit is the checks' to tell (413), within the request's bytes.
    parser.body_limit(std::max(server_.largestBody_, server_.limits_.requestBytes));
    // A head that does not come whole in time and within its bytes is not answered.
    if (!readHead()) return false;
    const std::string_view held(static_cast<const char*>(buffer_.data().data()), buffer_.size());
    const std::string head(held.substr(0, held.find("\r\n\r\n")));
    beast::error_code error;
    http::read_header(limited_, buffer_, parser, error);
    if (error) {
        if (stream_.hasFailed()) return false;
        HttpResponse refusal = refusalOfUnreadableHead(error, head);
        if (server_.finishAnswer_) server_.finishAnswer_(HttpRequest{}, refusal);
        write(refusal, false);
        return false;
    }
    HttpRequest request = requestOf(parser.get());
    HttpResponse response;
    bool bodyRead = parser.is_done();
    if (!server_.checkHead_ || server_.checkHead_(request, response) == HeadCheck::passed) {
        if (!bodyRead) {
            // A client that waits to be told to send its body is told.
            if (equalsNoCase(request.headerValue("Expect"), "100-continue") && !writeRaw("HTTP/1.1 100 Continue\r\n\r\n"))
                return false;
            http::read(limited_, buffer_, parser, error);
            if (error) return false;  // out of time or bytes, or the client went
            bodyRead = true;
        }
        request.body = std::move(parser.get().body());
        if (const Handler* handler = server_.routeOf(request)) runHandler(*handler, request, response);
        else response.status = 404;
    }
    if (server_.finishAnswer_) server_.finishAnswer_(request, response);
    // The rest of what the client sent after a head answered unread is never taken for a request.
    const bool keepAlive = !last && bodyRead && parser.get().keep_alive() &&
                           !equalsNoCase(response.headerValue("Connection"), "close") && !stream_.hasFailed();
    const bool written = response.stream ? writeStream(response, keepAlive) : write(response, keepAlive);
    return written && keepAlive;
}

bool HttpServer::Exchange::readHead() {
    for (;;) {
        const std::string_view held(static_cast<const char*>(buffer_.data().data()), buffer_.size());
        if (held.find("\r\n\r\n") != std::string_view::npos) return true;
        beast::error_code error;
        const std::size_t got = limited_.read_some(buffer_.prepare(4096), error);
        if (error) return false;
        buffer_.commit(got);
    }
}

void HttpServer::Exchange::runHandler(const Handler& handler, const HttpRequest& request, HttpResponse& response) {
    try {
        handler(request, response);
    } catch (const std::exception&) {
        response = HttpResponse{};
        response.status = 500;
        response.setHeader("Connection", "close");
    }
}

bool HttpServer::Exchange::writeRaw(std::string_view bytes) {
    beast::error_code error;
    net::write(limited_, net::buffer(bytes.data(), bytes.size()), error);
    return !error;
}

bool HttpServer::Exchange::write(HttpResponse& response, bool keepAlive) {
    http::response<http::string_body> answer{static_cast<http::status>(response.status), 11};
    putHeaders(answer, response);
    answer.body() = std::move(response.body);
    answer.keep_alive(keepAlive);
    answer.prepare_payload();
    beast::error_code error;
    http::write(limited_, answer, error);
    return !error;
}

bool HttpServer::Exchange::writeStream(const HttpResponse& response, bool keepAlive) {
    http::response<http::empty_body> head{static_cast<http::status>(response.status), 11};
    putHeaders(head, response);
    head.keep_alive(keepAlive);
    head.chunked(true);
    http::response_serializer<http::empty_body> serializer{head};
    beast::error_code error;
    http::write_header(limited_, serializer, error);
    if (error) return false;
    ChunkSink sink(limited_);
    try {
        while (!sink.isDone())
            if (!response.stream(sink)) return false;
    } catch (const std::exception&) {
        return false;  // the stream is cut off: the page sees it end and connects again
    }
    net::write(limited_, http::make_chunk_last(), error);
    return !error;
}

HttpServer::HttpServer(ConnectionLimits limits, std::size_t largestBody)
    : limits_(limits), largestBody_(largestBody), connections_(limits),
      threads_(std::make_unique<ThreadPerConnection>(connections_)) {}

HttpServer::~HttpServer() {
    close();
    threads_.reset();
}

void HttpServer::get(std::string path, Handler handler) { routes_.push_back({"GET", std::move(path), std::move(handler)}); }

void HttpServer::post(std::string path, Handler handler) {
    routes_.push_back({"POST", std::move(path), std::move(handler)});
}

const HttpServer::Handler* HttpServer::routeOf(const HttpRequest& request) const {
    for (const Route& route : routes_)
        if (route.method == request.method && route.path == request.path) return &route.handler;
    return nullptr;
}

int HttpServer::bindTo(const std::string& address, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    for (const addrinfo* candidate = found; candidate != nullptr; candidate = candidate->ai_next) {
        const int socket = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, candidate->ai_protocol);
        if (socket < 0) continue;
        listenAlone(socket);
        const int bound = ::bind(socket, candidate->ai_addr, candidate->ai_addrlen) == 0 &&
                                  ::listen(socket, connectionsQueued) == 0
                              ? portOf(socket)
                              : -1;
        if (bound <= 0) {
            ::close(socket);
            continue;
        }
        std::lock_guard lock(listening_);
        if (socket_ >= 0) ::close(socket_);
        socket_ = socket;
        return bound;
    }
    return -1;
}

bool HttpServer::listenAfterBind() {
    int listening = -1;
    {
        std::lock_guard lock(listening_);
        if (socket_ < 0 || closing_ || serving_) return false;
        serving_ = true;
        listening = socket_;
    }
    for (;;) {
        const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            threads_->start([this, connection] { takeOn(connection); });
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // No room for another connection now: the ones served end in their time.
            {
                std::lock_guard lock(listening_);
                if (closing_) break;
            }
            ::poll(nullptr, 0, 10);
            continue;
        }
        break;  // the socket was shut down by close(), or cannot listen
    }
    threads_->shutdown();
    std::lock_guard lock(listening_);
    ::close(socket_);
    socket_ = -1;
    serving_ = false;
    return closing_;
}

void HttpServer::close() {
    std::lock_guard lock(listening_);
    closing_ = true;
    if (socket_ < 0) return;
    // A waiting accept returns; the serving thread closes the socket itself, so that its number
    // is never reused while it may still accept on it.
    ::shutdown(socket_, SHUT_RDWR);
    if (serving_) return;
    ::close(socket_);
    socket_ = -1;
}

void HttpServer::takeOn(int socket) {
    switch (connections_.admit(socket)) {
    case Connections::Admission::served:
        try {
            serve(socket);
        } catch (const std::exception&) {
            // Out of memory for a message, or an answer its serializer refused: the connection ends.
        }
        break;
    case Connections::Admission::refused: answerBusy(socket); break;
    case Connections::Admission::closing: break;
    }
    connections_.remove();
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

void HttpServer::serve(int socket) {
    // Each frame goes out as soon as it is written.
    int yes = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    Exchange exchange(*this, socket);
    for (std::size_t answered = 0; answered < requestsPerConnection; ++answered) {
        connections_.awaitRequest();
        if (!exchange.waitForRequest()) return;
        exchange.beginRequest();
        if (!exchange.answerNext(answered + 1 == requestsPerConnection)) return;
        if (connections_.closesAfterAnswer()) return;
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
