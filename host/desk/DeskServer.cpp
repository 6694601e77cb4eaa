#include "host/desk/DeskServer.h"


#include <algorithm>
#include <array>
#include <chrono>
#include <functional>

#include <nlohmann/json.hpp>

#include "host/desk/http/AccessRefusedPage.h"
#include "host/desk/AccessibleRequests.h"
#include "host/desk/DeskLayout.h"
#include "host/desk/protocol/EventStream.h"
#include "host/desk/http/HttpServer.h"
#include "host/desk/ObjectInspection.h"
#include "host/desk/PageAssets.generated.h"
#include "host/desk/PageCommands.h"
#include "host/desk/protocol/PageRequests.h"
#include "host/desk/http/RequestChecks.h"

namespace host::desk {

namespace {

using Request = HttpRequest;
using Response = HttpResponse;

// How long an event stream stays silent before it sends a keep-alive line.
constexpr std::chrono::seconds idleStream{15};

constexpr std::string_view tokenPlaceholder = "{{TOKEN}}";
constexpr std::string_view testHooksPlaceholder = "{{TEST_HOOKS}}";
constexpr std::chrono::milliseconds streamsEndWithin{1'000};

struct KnownRequest {
    std::string_view method;
    std::string_view path;
};

constexpr std::array<KnownRequest, 13> knownRequests{{
    {"GET", "/"},
    {"GET", "/events"},
    {"POST", "/api/input"},
    {"POST", "/api/open"},
    {"POST", "/api/close"},
    {"POST", "/api/dialog"},
    {"POST", "/api/scale"},
    {"POST", "/api/active"},
    {"POST", "/api/focus"},
    {"POST", "/api/record"},
    {"POST", "/api/layout"},
    {"POST", "/api/composing"},
    {"POST", "/api/inspect"},
}};

bool isPageModule(const std::string& path) {
    return path == assets::testHooks.path ||
           std::any_of(assets::modules.begin(), assets::modules.end(),
                       [&](const assets::PageModule& module) { return module.path == path; });
}

bool isKnownRequest(const Request& request) {
    for (const KnownRequest& known : knownRequests)
        if (request.method == known.method && request.path == known.path) return true;
    return request.method == "GET" && isPageModule(request.path);
}

HeadCheck refuse(Response& response, int status, const std::string& reason) {
    response.status = status;
    // The body of a refused request is never read: the connection cannot carry another one.
    response.setHeader("Connection", "close");
    response.setContent(nlohmann::json{{"error", reason}}.dump(), "application/json");
    return HeadCheck::answered;
}

void answerFault(Response& response, const std::string& reason) {
    response.status = 400;
    response.setContent(nlohmann::json{{"error", reason}}.dump(), "application/json");
}

void answerDone(Response& response) { response.status = 204; }

// The page's fetches and its event stream ask for JSON or events; a person's browser asks for
// a page, and gets one that says what to do.
HeadCheck refuseAccess(const Request& request, Response& response, const std::string& reason,
                             const std::string& addressStart) {
    if (request.headerValue("Accept").find("text/html") == std::string::npos)
        return refuse(response, 403, reason);
    response.status = 403;
    response.setHeader("Connection", "close");
    response.setHeader("Content-Security-Policy", accessRefusedPolicy);
    response.setContent(accessRefusedPage(addressStart, request.hasParam("token")), "text/html; charset=utf-8");
    return HeadCheck::answered;
}

// A pointer move or the pointer leaving a window: input that asks the form for nothing.
bool isHover(const PageInput& input) {
    const auto* pointer = std::get_if<PointerInput>(&input.input);
    return pointer != nullptr && (pointer->kind == PointerInput::Kind::move || pointer->kind == PointerInput::Kind::leave);
}

void answerBoxOpen(Response& response) {
    response.status = 409;
    response.setContent(nlohmann::json{{"error", "an information box is open: answer it first"}}.dump(),
                         "application/json");
}

// Input for a window that is not open. One the desk closed a moment ago (a reload of its module,
// a form that closed itself) still gets input from a page that has not heard of it yet: that is
// let go without a refusal, as a browser logs every refusal as an error. A window the desk never
// showed is a fault of the sender.
void answerUnknownWindow(const PageState& page, Response& response, std::uint16_t window) {
    if (page.closedLately(window)) return answerDone(response);
    answerFault(response, "no window " + std::to_string(window));
}

// The name the page's address gives the desk: the address it listens on, or the loopback
// address when it listens on every one.
std::string pageHostOf(const std::string& bindAddress) {
    return isWildcardAddress(bindAddress) ? std::string("127.0.0.1") : bindAddress;
}

// Keeps a missing value apart from one that is present but empty. The view points into value,
// which has to outlive it.
std::optional<std::string_view> valueIfPresent(bool present, const std::string& value) {
    return present ? std::optional<std::string_view>(value) : std::nullopt;
}

std::string replaced(std::string text, std::string_view placeholder, std::string_view by) {
    for (std::size_t place = text.find(placeholder); place != std::string::npos;
         place = text.find(placeholder, place + by.size()))
        text.replace(place, placeholder.size(), by);
    return text;
}

// The page loads the test hooks after its own script, so they find it started.
std::string pageWithToken(const std::string& token, bool testHooks) {
    const std::string hooks = testHooks ? R"(<script type="module" src="/test-hooks.js?token={{TOKEN}}"></script>)" : "";
    return replaced(replaced(std::string(assets::page), testHooksPlaceholder, hooks), tokenPlaceholder, token);
}

void serveModule(const assets::PageModule& module, const std::string& token, Response& response) {
    response.setContent(replaced(std::string(module.source), tokenPlaceholder, token), "text/javascript; charset=utf-8");
}

}  // namespace

DeskServer::DeskServer(PageState& page, EventThread& events, DeskScreen& screen, std::string token,
                       DeskRecordings& recordings, ConnectionLimits limits)
    : page_(page), events_(events), screen_(screen), recordings_(recordings), token_(std::move(token)),
      server_(std::make_unique<HttpServer>(limits, largestRequestBody)) {
    addChecks();
    addRoutes();
    addPosts();
}

DeskServer::~DeskServer() = default;

int DeskServer::bind(const std::string& address, int port) {
    const int bound = server_->bindTo(address, port);
    if (bound <= 0) return -1;
    guard_ = std::make_unique<RequestGuard>(token_, bound, address);
    addressStart_ = "http://" + pageHostOf(address) + ":" + std::to_string(bound) + "/?token=";
    return bound;
}

std::string DeskServer::address() const { return addressStart_ + token_; }

bool DeskServer::serve() { return guard_ != nullptr && server_->listenAfterBind(); }

void DeskServer::stop() {
    // The streams of a desk that stops end whole first: a page sees the desk go, not a fault.
    if (page_.isStopping()) server_->awaitStreamsEnded(streamsEndWithin);
    server_->close();
}

void DeskServer::addChecks() {
    server_->checkHeads([this](const Request& request, Response& response) {
        if (!guard_->isHostAllowed(request.headerValue("Host")))
            return refuseAccess(request, response, "the Host header does not name the desk", addressStart_);
        const std::string queryToken = request.paramValue("token");
        const std::string headerToken = request.headerValue("X-Olva-Token");
        if (!guard_->isTokenValid(valueIfPresent(request.hasParam("token"), queryToken),
                                  valueIfPresent(request.hasHeader("X-Olva-Token"), headerToken)))
            return refuseAccess(request, response, "no valid token", addressStart_);
        if (!isKnownRequest(request)) return refuse(response, 400, "the desk has no such request");
        if (std::optional<Refusal> refusal = refusalOfHead(request, largestRequestBody))
            return refuse(response, refusal->status, refusal->reason);
        return HeadCheck::passed;
    });
    server_->finishAnswers([](const Request&, Response& response) {
        response.setHeader("Cache-Control", "no-store");
        response.setHeader("X-Content-Type-Options", "nosniff");
        response.setHeader("Referrer-Policy", "no-referrer");
        response.setHeader("X-Frame-Options", "DENY");
    });
}

void DeskServer::addRoutes() {
    server_->get("/", [this](const Request&, Response& response) {
        response.setHeader("Content-Security-Policy",
                            "default-src 'none'; script-src 'self'; connect-src 'self'; img-src 'self' data: blob:; "
                            "style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
        response.setContent(pageWithToken(token_, testHooks_), "text/html; charset=utf-8");
    });
    for (const assets::PageModule& module : assets::modules)
        server_->get(std::string(module.path), [this, &module](const Request&, Response& response) {
            serveModule(module, token_, response);
        });
    server_->get(std::string(assets::testHooks.path), [this](const Request&, Response& response) {
        if (testHooks_) serveModule(assets::testHooks, token_, response);
        else refuse(response, 404, "the desk was not started for tests");
    });
    server_->get("/events", [this](const Request&, Response& response) {
        // Each stream holds its connection for as long as its page is open.
        if (!server_->beginEventStream()) {
            refuse(response, 503, "the desk already sends its events to as many pages as it can: close one of them");
            return;
        }
        auto stream = std::make_shared<EventStream>();
        response.setEventStream("text/event-stream", [this, stream](EventSink& sink) {
            PageSnapshot snapshot = stream->hasStarted() ? page_.snapshotAfter(stream->seenVersion(), idleStream)
                                                         : page_.snapshot();
            if (snapshot.stopping) {
                sink.done();
                return true;
            }
            std::string events = stream->eventsFor(snapshot);
            if (events.empty()) events = EventStream::keepAlive();
            return sink.write(events);
        });
    });
}

void DeskServer::addPosts() {
    server_->post("/api/input", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<PageInput> input = readInputRequest(request.body, error);
        if (!input) return answerFault(response, error);
        input->tag.received = std::chrono::steady_clock::now();
        if (!page_.hasWindow(input->window)) return answerUnknownWindow(page_, response, input->window);
        const BoxCount boxes = page_.boxes();
        // The pointer passing over a window while a box waits means nothing to its form, and a
        // page cannot know of the box before its news arrives: such a move is let go quietly.
        if (boxes.open && isHover(*input)) return answerDone(response);
        if (boxes.open) return answerBoxOpen(response);
        if (inputOrder_.isStale(*input)) return answerDone(response);
        std::string key = coalescingKeyOf(*input);
        postUnlessABoxOpened(inputTask(std::move(*input), screen_, recordings_.recorder), boxes.opened, std::move(key));
        answerDone(response);
    });
    server_->post("/api/open", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<std::string> title = readOpenRequest(request.body, error);
        if (!title) return answerFault(response, error);
        if (!page_.isOpenable(*title)) return answerFault(response, "the desk offers no form " + *title);
        const BoxCount boxes = page_.boxes();
        if (boxes.open) return answerBoxOpen(response);
        postUnlessABoxOpened(openTask(std::move(*title), page_, recordings_.recorder), boxes.opened);
        answerDone(response);
    });
    server_->post("/api/close", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<std::uint16_t> window = readCloseRequest(request.body, error);
        if (!window) return answerFault(response, error);
        if (!page_.hasWindow(*window)) return answerFault(response, "no window " + std::to_string(*window));
        const BoxCount boxes = page_.boxes();
        if (boxes.open) return answerBoxOpen(response);
        postUnlessABoxOpened(closeTask(*window, recordings_.recorder), boxes.opened);
        answerDone(response);
    });
    server_->post("/api/dialog", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<std::uint64_t> id = readDialogRequest(request.body, error);
        if (!id) return answerFault(response, error);
        if (!page_.closeDialog(*id)) return answerFault(response, "no information box " + std::to_string(*id) + " is open");
        answerDone(response);
    });
    server_->post("/api/active", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<ActiveWindowRequest> active = readActiveRequest(request.body, error);
        if (!active) return answerFault(response, error);
        // A window that has just closed is no fault: the page may not have heard of it yet.
        events_.post(activeWindowTask(active->window, screen_), "active");
        answerDone(response);
    });
    server_->post("/api/focus", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<FocusRequest> focus = readFocusRequest(request.body, error);
        if (!focus) return answerFault(response, error);
        if (!page_.hasWindow(focus->window)) return answerUnknownWindow(page_, response, focus->window);
        // A move of the focus is input to the form: none while a box waits for its answer.
        const BoxCount boxes = page_.boxes();
        if (boxes.open) return answerBoxOpen(response);
        postUnlessABoxOpened(focusTask(std::move(*focus), screen_, page_, recordings_.recorder), boxes.opened);
        answerDone(response);
    });
    server_->post("/api/composing", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<ComposingRequest> composing = readComposingRequest(request.body, error);
        if (!composing) return answerFault(response, error);
        // A window that has just closed is no fault: the page may not have heard of it yet.
        events_.post(composingTask(*composing, screen_), "composing");
        answerDone(response);
    });
    server_->post("/api/record", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<bool> record = readRecordRequest(request.body, error);
        if (!record) return answerFault(response, error);
        events_.post(recordTask(*record, recordings_));
        answerDone(response);
    });
    server_->post("/api/layout", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<DeskLayout> layout = readLayoutRequest(request.body, error);
        if (!layout) return answerFault(response, error);
        // Kept one at a time, in the order they came; one still waiting gives way to a newer.
        events_.post(keepLayoutTask(std::move(*layout), page_, recordings_.dataDirectory), "layout");
        answerDone(response);
    });
    // Looking changes nothing: the inspector asks while a box is open too.
    server_->post("/api/inspect", [this](const Request& request, Response& response) {
        std::string error;
        std::optional<InspectRequest> inspect = readInspectRequest(request.body, error);
        if (!inspect) return answerFault(response, error);
        events_.post(inspectTask(*inspect, page_), "inspect");
        answerDone(response);
    });
    server_->post("/api/scale", [this](const Request& request, Response& response) {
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

// Guards the time between a request's check and its task's turn. The person gave the input without
// seeing a box that opened meanwhile, so it must not reach the forms afterwards.
void DeskServer::postUnlessABoxOpened(EventThread::Task task, std::uint64_t boxesOpened, std::string coalescingKey) {
    events_.post(
        [this, task = std::move(task), boxesOpened](Runtime& runtime) {
            // If 3 boxes had been opened when the request came and the count is 4 now, the task is
            // dropped, even when that box is closed again. The count is compared for this reason,
            // not whether a box is open.
            if (page_.boxes().opened == boxesOpened) task(runtime);
        },
        std::move(coalescingKey));
}

}  // namespace host::desk
