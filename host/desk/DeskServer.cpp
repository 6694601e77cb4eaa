#include "host/desk/DeskServer.h"

#include <httplib.h>

#include <array>
#include <charconv>
#include <chrono>
#include <functional>

#include <nlohmann/json.hpp>

#include "host/desk/EventStream.h"
#include "host/desk/PageAssets.generated.h"
#include "host/desk/PageCommands.h"
#include "host/desk/PageRequests.h"

namespace host::desk {

namespace {

using httplib::Request;
using httplib::Response;
using HandlerResponse = httplib::Server::HandlerResponse;

// One thread per connection: the event stream holds one for as long as a page is open, and a
// browser keeps up to six more for its requests.
constexpr std::size_t serverThreads = 32;
constexpr std::size_t requestsPerConnection = 10'000;
// How long an event stream stays silent before it sends a keep-alive line.
constexpr std::chrono::seconds idleStream{15};

constexpr std::string_view tokenPlaceholder = "{{TOKEN}}";

struct KnownRequest {
    std::string_view method;
    std::string_view path;
};

constexpr std::array<KnownRequest, 9> knownRequests{{
    {"GET", "/"},
    {"GET", "/desk.js"},
    {"GET", "/events"},
    {"POST", "/api/input"},
    {"POST", "/api/open"},
    {"POST", "/api/close"},
    {"POST", "/api/dialog"},
    {"POST", "/api/scale"},
    {"POST", "/api/active"},
}};

std::size_t bodyLength(const Request& request) {
    const std::string length = request.get_header_value("Content-Length");
    std::size_t value = 0;
    auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), value);
    if (length.empty()) return 0;
    return error == std::errc() && end == length.data() + length.size() ? value : largestRequestBody + 1;
}

bool isKnownRequest(const Request& request) {
    for (const KnownRequest& known : knownRequests)
        if (request.method == known.method && request.path == known.path) return true;
    return false;
}

HandlerResponse refuse(Response& response, int status, const std::string& reason) {
    response.status = status;
    // The body of a refused request is never read: the connection cannot carry another one.
    response.set_header("Connection", "close");
    response.set_content(nlohmann::json{{"error", reason}}.dump(), "application/json");
    return HandlerResponse::Handled;
}

void answerFault(Response& response, const std::string& reason) {
    response.status = 400;
    response.set_content(nlohmann::json{{"error", reason}}.dump(), "application/json");
}

void answerDone(Response& response) { response.status = 204; }

std::optional<std::string_view> valueIfPresent(bool present, const std::string& value) {
    return present ? std::optional<std::string_view>(value) : std::nullopt;
}

std::string pageWithToken(const std::string& token) {
    std::string page(assets::page);
    for (std::size_t place = page.find(tokenPlaceholder); place != std::string::npos;
         place = page.find(tokenPlaceholder, place + token.size()))
        page.replace(place, tokenPlaceholder.size(), token);
    return page;
}

}  // namespace

DeskServer::DeskServer(PageState& page, EventThread& events, DeskScreen& screen, std::string token)
    : page_(page), events_(events), screen_(screen), token_(std::move(token)),
      server_(std::make_unique<httplib::Server>()) {
    server_->new_task_queue = [] { return new httplib::ThreadPool(serverThreads); };
    server_->set_payload_max_length(largestRequestBody);
    server_->set_keep_alive_max_count(requestsPerConnection);
    server_->set_tcp_nodelay(true);
    addChecks();
    addRoutes();
    addPosts();
}

DeskServer::~DeskServer() = default;

int DeskServer::bind(const std::string& address, int port) {
    const int bound = port == 0 ? server_->bind_to_any_port(address) : (server_->bind_to_port(address, port) ? port : -1);
    if (bound > 0) guard_ = std::make_unique<RequestGuard>(token_, bound, address);
    return bound > 0 ? bound : -1;
}

bool DeskServer::serve() { return guard_ != nullptr && server_->listen_after_bind(); }

void DeskServer::stop() { server_->stop(); }

void DeskServer::addChecks() {
    server_->set_pre_routing_handler([this](const Request& request, Response& response) {
        if (!guard_->isHostAllowed(request.get_header_value("Host")))
            return refuse(response, 403, "the Host header does not name the desk");
        const std::string queryToken = request.get_param_value("token");
        const std::string headerToken = request.get_header_value("X-Olva-Token");
        if (!guard_->isTokenValid(valueIfPresent(request.has_param("token"), queryToken),
                                  valueIfPresent(request.has_header("X-Olva-Token"), headerToken)))
            return refuse(response, 403, "no valid token");
        if (!isKnownRequest(request)) return refuse(response, 400, "the desk has no such request");
        // A body of unknown length could grow without bound before it is checked: every body
        // the page sends says its length, and a length beyond the limit is refused unread.
        if (request.has_header("Transfer-Encoding")) return refuse(response, 411, "a body must state its length");
        if (bodyLength(request) > largestRequestBody) return refuse(response, 413, "the body is too large");
        return HandlerResponse::Unhandled;
    });
    server_->set_post_routing_handler([](const Request&, Response& response) {
        response.set_header("Cache-Control", "no-store");
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_header("Referrer-Policy", "no-referrer");
        response.set_header("X-Frame-Options", "DENY");
    });
}

void DeskServer::addRoutes() {
    server_->Get("/", [this](const Request&, Response& response) {
        response.set_header("Content-Security-Policy",
                            "default-src 'none'; script-src 'self'; connect-src 'self'; img-src 'self' data: blob:; "
                            "style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
        response.set_content(pageWithToken(token_), "text/html; charset=utf-8");
    });
    server_->Get("/desk.js", [](const Request&, Response& response) {
        response.set_content(assets::script.data(), assets::script.size(), "text/javascript; charset=utf-8");
    });
    server_->Get("/events", [this](const Request&, Response& response) {
        auto stream = std::make_shared<EventStream>();
        response.set_chunked_content_provider("text/event-stream", [this, stream](std::size_t, httplib::DataSink& sink) {
            PageSnapshot snapshot = stream->hasStarted() ? page_.snapshotAfter(stream->seenVersion(), idleStream)
                                                         : page_.snapshot();
            if (snapshot.stopping) {
                sink.done();
                return true;
            }
            std::string events = stream->eventsFor(snapshot);
            if (events.empty()) events = EventStream::keepAlive();
            return sink.write(events.data(), events.size());
        });
    });
}

void DeskServer::addPosts() {
    server_->Post("/api/input", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<PageInput> input = readInputRequest(request.body, error);
        if (!input) return answerFault(response, error);
        if (!page_.hasWindow(input->window)) return answerFault(response, "no window " + std::to_string(input->window));
        if (inputOrder_.isStale(*input)) return answerDone(response);
        std::string key = coalescingKeyOf(*input);
        events_.post(inputTask(std::move(*input), screen_), std::move(key));
        answerDone(response);
    });
    server_->Post("/api/open", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<std::string> title = readOpenRequest(request.body, error);
        if (!title) return answerFault(response, error);
        if (!page_.isOpenable(*title)) return answerFault(response, "the desk offers no form " + *title);
        events_.post(openTask(std::move(*title), page_));
        answerDone(response);
    });
    server_->Post("/api/close", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<std::uint16_t> window = readCloseRequest(request.body, error);
        if (!window) return answerFault(response, error);
        if (!page_.hasWindow(*window)) return answerFault(response, "no window " + std::to_string(*window));
        events_.post(closeTask(*window));
        answerDone(response);
    });
    server_->Post("/api/dialog", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<std::uint64_t> id = readDialogRequest(request.body, error);
        if (!id) return answerFault(response, error);
        if (!page_.closeDialog(*id)) return answerFault(response, "no information box " + std::to_string(*id) + " is open");
        answerDone(response);
    });
    server_->Post("/api/active", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<ActiveWindowRequest> active = readActiveRequest(request.body, error);
        if (!active) return answerFault(response, error);
        // A window that has just closed is no fault: the page may not have heard of it yet.
        events_.post(activeWindowTask(active->window, screen_), "active");
        answerDone(response);
    });
    server_->Post("/api/scale", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<int> scale = readScaleRequest(request.body, error);
        if (!scale) return answerFault(response, error);
        if (page_.scale() != *scale) {
            page_.setScale(*scale);
            events_.post(repaintTask(screen_));
        }
        answerDone(response);
    });
}

}  // namespace host::desk
