// The desk's server on a loopback port: what it refuses, with which status and message, that a
// refused request changes nothing, and that no other client can keep the page's input waiting.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "desk/RawConnection.h"
#include "host/desk/DeskLayout.h"
#include "host/desk/DeskServer.h"
#include "host/desk/protocol/PageKeys.h"
#include "host/play/SessionDirectory.h"
#include "host/runtime/objects/FormInstance.h"

namespace host::desk {
namespace {

using namespace std::chrono_literals;
using testing::RawConnection;
using testing::RawResponse;

// The wrong token in the refusal cases differs from this one in its last digit only.
constexpr const char* token = "00112233445566778899aabbccddeeff";
// Long enough for a loaded machine under the sanitizers; a request kept waiting by other
// clients waits seconds.
constexpr auto promptly = 2s;

// Replaces each {name} of text by its value.
std::string filledIn(std::string text, const std::vector<std::pair<std::string, std::string>>& values) {
    // A name that has no value here keeps its placeholder. A test can therefore fill in a wrong
    // token or host first; the later filling in by ServedDesk finds no such placeholder left and
    // the wrong value stays.
    for (const auto& [name, value] : values) {
        const std::string placeholder = "{" + name + "}";
        // The search goes on behind the inserted value, so a value that holds its own placeholder
        // cannot loop. In "Host: {host}" the placeholder is at 6; with a value of 14 characters
        // the next search starts at 20.
        for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

// A post of the page with the token and the given headers; its Content-Length is stated last.
std::string postOf(const std::string& path, const std::string& body,
                   const std::string& headers = "Content-Type: application/json\r\n") {
    // The length is counted before {host} and {token} are filled in, so a body must not hold these
    // placeholders. Headers given by the caller replace the default, so a test that adds an Origin
    // has to repeat the Content-Type, and an empty string sends none. Each header must bring its
    // own line end.
    return "POST " + path + "?token={token} HTTP/1.1\r\nHost: {host}\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Unlike postOf this adds no token: the target must carry it in its query, or the headers must.
std::string getOf(const std::string& target, const std::string& headers = "") {
    return "GET " + target + " HTTP/1.1\r\nHost: {host}\r\n" + headers + "\r\n";
}

// The host on its event thread and the desk's server on a free loopback port.
class ServedDesk {
public:
    // The desk is ready once this returns: the port is bound, and so known, before the serving
    // thread starts. The recordings take the working directory in the initializer list, while
    // settings is still whole; the body then moves it into the event thread.
    explicit ServedDesk(Settings settings, ConnectionLimits limits = {})
        : recordings_{recorder_, page_, settings.workingDirectory, settings.workingDirectory} {
        events_ = std::make_unique<EventThread>(std::move(settings), clock_, screen_);
        server_ = std::make_unique<DeskServer>(page_, *events_, screen_, token, recordings_, limits);
        // Port 0 lets the system choose a free port, so tests that run side by side do not
        // collide.
        port_ = server_->bind("127.0.0.1", 0);
        serving_ = std::thread([this] { server_->serve(); });
    }
    // The server is stopped before the join, since the thread ends only when serve() returns, and
    // a std::thread destroyed unjoined would end the process. The event thread stops last, when
    // nothing serves requests that could still post to it.
    ~ServedDesk() {
        page_.stop();
        server_->stop();
        serving_.join();
        events_->stop();
    }

    // The port is known only once the server is bound, so the tests write {host} and have it
    // filled in just before sending.
    std::string filled(const std::string& request) const {
        return filledIn(request, {{"host", "127.0.0.1:" + std::to_string(port_)}, {"token", token}});
    }
    // Sends request (with {host} and {token} filled in) on a connection of its own.
    std::optional<RawResponse> send(const std::string& request, std::chrono::milliseconds timeout = promptly) const {
        // The timeout covers the wait for the response, not connecting or sending. The connection
        // is a local, so it does not outlive the call; tests that need one held open use
        // RawConnection themselves.
        RawConnection connection(port_);
        if (!connection.send(filled(request))) return std::nullopt;
        return connection.response(timeout);
    }
    // Gives -1 when there was no answer. That is no HTTP status, so a comparison fails with a
    // readable value where dereferencing an empty optional would be undefined.
    int status(const std::string& request) const {
        auto answer = send(request);
        return answer ? answer->status : -1;
    }
    // Runs task on the event thread and waits until it has run.
    void onEventThread(std::function<void(Runtime&)> task) {
        // The posted task refers to done and task on this stack, which the wait keeps alive until
        // it has run. Calling this from the event thread would wait for itself. With an empty task
        // it serves as a barrier behind what was posted earlier.
        std::promise<void> done;
        events_->post([&](Runtime& runtime) {
            task(runtime);
            done.set_value();
        });
        done.get_future().wait();
    }
    // Shows an information box on a thread of its own, as the event thread does, once the page
    // state says it is open; the future tells whether the page closed it.
    std::future<bool> showBox() {
        // The launch policy matters: a deferred call would start only at get(), and the loop below
        // would wait for a box that nobody opens. The caller must close the box before it lets go
        // of the future, because the destructor of a future from std::async waits for the task to
        // end.
        auto closed = std::async(std::launch::async, [this] { return page_.showDialogAndWait("Help", "Not available"); });
        PageSnapshot snapshot = page_.snapshot();
        while (!snapshot.dialog) snapshot = page_.snapshotAfter(snapshot.version, 5s);
        return closed;
    }
    // The call to value() throws when no box is open, so this belongs after showBox, which returns
    // only once the page state has one.
    std::uint64_t openBoxId() const { return page_.snapshot().dialog.value().id; }

    int port() const { return port_; }
    PageState& page() { return page_; }
    DeskScreen& screen() { return screen_; }
    EventThread& events() { return *events_; }

private:
    // The order of these members is the order of their dependence: the screen takes the page, the
    // recorder takes the screen and its clock, the recordings take the recorder and the page.
    // Destruction runs the other way, so the server goes before the event thread, and both go
    // before the objects they were built from.
    RealClock clock_;
    PageState page_;
    DeskScreen screen_{page_};
    DeskClock deskClock_;
    SessionRecorder recorder_{screen_, deskClock_};
    DeskRecordings recordings_;
    std::unique_ptr<EventThread> events_;
    std::unique_ptr<DeskServer> server_;
    // The same value that bind gives when it fails, so a port above 0 shows that the desk is
    // really bound.
    int port_ = -1;
    std::thread serving_;
};

// A desk whose host has no forms: the page state holds one window of its own.
class DeskServerTest : public ::testing::Test {
protected:
    // Each test starts with a desk under the default limits; one that needs other limits calls
    // serve again, which replaces it.
    DeskServerTest() { serve({}); }
    // Serves anew within limits.
    void serve(ConnectionLimits limits) {
        // The old desk has to end first. The assignment below would build the new one before
        // destroying the old, and two desks would run on the same folder for a while.
        desk_.reset();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("olva_desk_server_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        Settings settings;
        // The folder stays without form descriptions, so opening a form that the desk offers must
        // fail here. A test below relies on this.
        settings.formPath = folder_;
        settings.modulePath = folder_;
        settings.workingDirectory = folder_;
        desk_ = std::make_unique<ServedDesk>(settings, limits);
        desk_->page().setOpenableForms({"ovx_Base", "Demo #9"});
        // This is the handle that the requests name. No form stands behind the window; 9200, which
        // a refusal case uses, is not open.
        desk_->page().addWindow({9100, "ovx_Base", 10, 10});
    }
    // The plain input with which tests probe whether the desk still takes input: it is valid for
    // the open window, so the expected answer is 204.
    std::string leave() const { return postOf("/api/input", R"({"window":9100,"type":"leave"})"); }
    // The desk and its threads end before the folder they were set up with is deleted.
    ~DeskServerTest() override {
        desk_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    std::unique_ptr<ServedDesk> desk_;
};

TEST_F(DeskServerTest, ServesThePageItsScriptAndItsRequests) {
    ASSERT_GT(desk_->port(), 0);
    struct Case {
        const char* why;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"the page", getOf("/?token={token}"), 200},
        {"the script with the token in a header", getOf("/desk.js", "X-Olva-Token: {token}\r\n"), 200},
        {"localhost as the Host", "GET /?token={token} HTTP/1.1\r\nHost: localhost:" + std::to_string(desk_->port()) +
                                      "\r\n\r\n", 200},
        {"input for an open window", postOf("/api/input", R"({"window":9100,"type":"leave"})"), 204},
        {"a post from the page's own origin", postOf("/api/input", R"({"window":9100,"type":"leave"})",
                                                     "Content-Type: application/json\r\nOrigin: http://{host}\r\n"), 204},
        {"JSON with its character set", postOf("/api/input", R"({"window":9100,"type":"leave"})",
                                               "Content-Type: Application/JSON; charset=utf-8\r\n"), 204},
        {"a scale it draws", postOf("/api/scale", R"({"scale":2})"), 204},
        {"text for an open window", postOf("/api/input", R"({"window":9100,"type":"text","text":"caf\u00e9"})"), 204},
        {"the active window", postOf("/api/active", R"({"window":9100})"), 204},
        {"no active window", postOf("/api/active", R"({"window":null})"), 204},
        {"a composition", postOf("/api/composing", R"({"window":9100,"text":"\u304b\u306a","cursor":1})"), 204},
        {"a composition ended", postOf("/api/composing", R"({"window":9100})"), 204},
    };
    for (const Case& entry : cases) EXPECT_EQ(desk_->status(entry.request), entry.status) << entry.why;
    EXPECT_EQ(desk_->page().scale(), 2);
}

// The page forwards the named keys of its module form-keys.js, and the desk takes exactly
// those: a key on one side only would be dropped by the page or never reach the form.
TEST_F(DeskServerTest, ThePageForwardsTheNamedKeysTheDeskTakes) {
    std::optional<RawResponse> answer = desk_->send(getOf("/form-keys.js?token={token}"));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    std::vector<std::string> pageKeys;
    const std::string& source = answer->body;
    const std::size_t list = source.find("namedKeys = [");
    ASSERT_NE(list, std::string::npos) << source;
    for (std::size_t open = source.find('\'', list); open != std::string::npos && open < source.find(']', list);
         open = source.find('\'', open + 1)) {
        const std::size_t close = source.find('\'', open + 1);
        pageKeys.push_back(source.substr(open + 1, close - open - 1));
        open = close;
    }
    std::vector<std::string> deskKeys;
    for (const NamedPageKey& named : namedPageKeys()) deskKeys.emplace_back(named.key);
    EXPECT_EQ(pageKeys, deskKeys);
    for (const std::string& key : pageKeys) {
        const std::optional<play::KeyStroke> stroke = keyOfPage(key, {});
        ASSERT_TRUE(stroke) << key;
        EXPECT_NE(stroke->vCharCode, 0) << key;
    }
}

// Each module of the page is served as script with the token in its imports (the browser sends
// a module's request with no header of the page's), and like every request only with the token;
// the hooks of the tests only by a desk started for them.
TEST_F(DeskServerTest, ServesThePageModulesWithTheTokenAndTheTestHooksOnlyForTests) {
    std::optional<RawResponse> module = desk_->send(getOf("/desk.js?token={token}"));
    ASSERT_TRUE(module);
    EXPECT_EQ(module->status, 200);
    EXPECT_NE(module->head.find("text/javascript"), std::string::npos) << module->head;
    EXPECT_NE(module->body.find("from './windows.js?token=" + std::string(token) + "'"), std::string::npos);
    EXPECT_EQ(module->body.find("{{TOKEN}}"), std::string::npos);
    EXPECT_EQ(desk_->status(getOf("/windows.js")), 403);
    EXPECT_EQ(desk_->status(getOf("/test-hooks.js?token={token}")), 404);
    std::optional<RawResponse> page = desk_->send(getOf("/?token={token}"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body.find("test-hooks"), std::string::npos);
    EXPECT_EQ(page->body.find("{{"), std::string::npos);
    EXPECT_NE(page->body.find(R"(<script type="module" src="/desk.js?token=)" + std::string(token)), std::string::npos);
}

// The page's report of its windows is kept for the forms the host has open, and only those:
// this host runs none, so a window it lists is a window that has closed.
TEST_F(DeskServerTest, KeepsTheLayoutThePageReportsForTheFormsOpenAndRefusesAMalformedOne) {
    EXPECT_EQ(desk_->status(postOf("/api/layout", R"({"windows":[{"title":"ovx_Base"}]})")), 400);
    EXPECT_EQ(desk_->status(postOf("/api/layout", R"({"windows":[{"title":"ovx_Base","left":10,"top":20}],"active":"ovx_Base"})")),
              204);
    desk_->onEventThread([](Runtime&) {});  // the layout was kept before this runs
    EXPECT_EQ(desk_->page().snapshot().layout, R"({"active":null,"windows":[]})");
    std::string warning;
    const std::optional<DeskLayout> kept = keptLayout(folder_, warning);
    ASSERT_TRUE(kept) << warning;
    EXPECT_TRUE(kept->windows.empty());
    EXPECT_FALSE(kept->active);
}

// Every request below would change the scale, or say so on the page, were it taken.
TEST_F(DeskServerTest, RefusesEachMalformedRequestWithItsStatusAndReasonAndDoesNothing) {
    const std::string scale = R"({"scale":2})";
    struct Case {
        const char* why;
        std::string request;
        int status;
        const char* reason;
    };
    const Case cases[] = {
        {"no token", "POST /api/scale HTTP/1.1\r\nHost: {host}\r\nContent-Type: application/json\r\n"
                     "Content-Length: 11\r\n\r\n" + scale, 403, "no valid token"},
        {"a token one digit off", filledIn(postOf("/api/scale", scale), {{"token", "00112233445566778899aabbccddeefe"}}),
         403, "no valid token"},
        {"a token twice, the first wrong", "POST /api/scale?token=0&token={token} HTTP/1.1\r\nHost: {host}\r\n"
                                           "Content-Type: application/json\r\nContent-Length: 11\r\n\r\n" + scale,
         403, "no valid token"},
        {"a foreign Host", filledIn(postOf("/api/scale", scale), {{"host", "attacker.example"}}), 403,
         "the Host header does not name the desk"},
        {"no Host", "POST /api/scale?token={token} HTTP/1.1\r\nContent-Type: application/json\r\n"
                    "Content-Length: 11\r\n\r\n" + scale, 403, "the Host header does not name the desk"},
        {"an unknown path", getOf("/favicon.ico?token={token}"), 400, "the desk has no such request"},
        {"a path with a dot-dot", getOf("/../desk.js?token={token}"), 400, "the desk has no such request"},
        {"a GET of a post", getOf("/api/scale?token={token}"), 400, "the desk has no such request"},
        {"a preflight", "OPTIONS /api/scale?token={token} HTTP/1.1\r\nHost: {host}\r\n\r\n", 400,
         "the desk has no such request"},
        {"a post from another site", postOf("/api/scale", scale, "Content-Type: application/json\r\n"
                                                                 "Origin: http://attacker.example\r\n"),
         403, "another site"},
        {"a post from another port", postOf("/api/scale", scale, "Content-Type: application/json\r\n"
                                                                 "Origin: http://127.0.0.1:1\r\n"),
         403, "another site"},
        {"a post from a sandboxed page", postOf("/api/scale", scale, "Content-Type: application/json\r\n"
                                                                     "Origin: null\r\n"),
         403, "another site"},
        {"a post as a form's text", postOf("/api/scale", scale, "Content-Type: text/plain\r\n"), 415, "JSON"},
        {"a post as a form's fields", postOf("/api/scale", scale, "Content-Type: application/x-www-form-urlencoded\r\n"),
         415, "JSON"},
        {"a post without a Content-Type", postOf("/api/scale", scale, ""), 415, "JSON"},
        {"a post of JSON text", postOf("/api/scale", scale, "Content-Type: application/jsonp\r\n"), 415, "JSON"},
        {"two Content-Lengths that agree", postOf("/api/scale", scale, "Content-Type: application/json\r\n"
                                                                       "Content-Length: 11\r\n"),
         400, "more than one Content-Length"},
        {"two Content-Lengths that differ", postOf("/api/scale", scale, "Content-Type: application/json\r\n"
                                                                        "Content-Length: 2\r\n"),
         400, "more than one Content-Length"},
        {"a Content-Length that is no number", "POST /api/scale?token={token} HTTP/1.1\r\nHost: {host}\r\n"
                                               "Content-Type: application/json\r\nContent-Length: 11x\r\n\r\n" + scale,
         400, "Content-Length is not a number"},
        {"a negative Content-Length", "POST /api/scale?token={token} HTTP/1.1\r\nHost: {host}\r\n"
                                      "Content-Type: application/json\r\nContent-Length: -11\r\n\r\n" + scale,
         400, "Content-Length is not a number"},
        {"a body of unstated length", "POST /api/scale?token={token} HTTP/1.1\r\nHost: {host}\r\n"
                                      "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
                                      "b\r\n" + scale + "\r\n0\r\n\r\n",
         411, "a body must state its length"},
        {"a body beyond the limit", postOf("/api/scale", scale + std::string(largestRequestBody, ' ')), 413,
         "the body is too large"},
        {"a body that is no JSON", postOf("/api/scale", "{\"scale\":2"), 400, "no JSON object"},
        {"a scale the desk does not draw", postOf("/api/scale", R"({"scale":4})"), 400, "scale is 1 or 2"},
        {"an offered form by another name", postOf("/api/open", R"({"form":"../ovx_Base"})"), 400,
         "the desk offers no form"},
        {"input for a window that is not open", postOf("/api/input", R"({"window":9200,"type":"leave"})"), 400,
         "no window 9200"},
        {"the close of a box that is not open", postOf("/api/dialog", R"({"id":1})"), 400, "no information box"},
        {"an active window that is no number", postOf("/api/active", R"({"window":"9100"})"), 400, "window"},
        {"a composition whose text is no string", postOf("/api/composing", R"({"window":9100,"text":7})"), 400,
         "text is a string"},
        {"a composition in no window", postOf("/api/composing", R"({"text":"a"})"), 400, "window"},
    };
    const std::uint64_t version = desk_->page().snapshot().version;
    for (const Case& entry : cases) {
        std::optional<RawResponse> answer = desk_->send(entry.request);
        ASSERT_TRUE(answer) << entry.why << ": no answer";
        EXPECT_EQ(answer->status, entry.status) << entry.why << ": " << answer->body;
        EXPECT_NE(answer->body.find(entry.reason), std::string::npos) << entry.why << ": " << answer->body;
    }
    EXPECT_EQ(desk_->page().scale(), 1);
    EXPECT_EQ(desk_->page().snapshot().version, version) << "a refused request changed the page";
}

// A guess that gets every digit right but one is as far from the token as any other guess:
// a compare that looked only at some of the digits would open the desk to guessing.
TEST_F(DeskServerTest, RefusesATokenThatDiffersInAnyOneDigit) {
    const std::string scale = postOf("/api/scale", R"({"scale":2})");
    const std::string right = token;
    for (std::size_t digit = 0; digit < right.size(); ++digit) {
        std::string guess = right;
        guess[digit] = guess[digit] == '0' ? '1' : '0';
        std::optional<RawResponse> answer = desk_->send(filledIn(scale, {{"token", guess}}));
        ASSERT_TRUE(answer) << "digit " << digit;
        EXPECT_EQ(answer->status, 403) << "a token that differs in digit " << digit << " only: " << guess;
    }
    struct Wrong {
        const char* why;
        std::string token;
    };
    const Wrong lengths[] = {{"one digit short", right.substr(1)}, {"one digit more", right + "0"}, {"empty", ""}};
    for (const Wrong& wrong : lengths) {
        std::optional<RawResponse> answer = desk_->send(filledIn(scale, {{"token", wrong.token}}));
        ASSERT_TRUE(answer) << wrong.why;
        EXPECT_EQ(answer->status, 403) << wrong.why;
    }
    EXPECT_EQ(desk_->page().scale(), 1);
    EXPECT_EQ(desk_->status(scale), 204) << "the token itself opens the desk";
}

// The body limit is inclusive; the request's bytes, head and body together, are counted across
// every piece they come in.
TEST_F(DeskServerTest, ABodyOfTheLargestSizeIsReadAndARequestBeyondItsBytesIsRefused) {
    std::string largest = R"({"scale":2})";
    largest.resize(largestRequestBody, ' ');
    EXPECT_EQ(desk_->status(postOf("/api/scale", largest)), 204);
    EXPECT_EQ(desk_->page().scale(), 2) << "a body of exactly the largest size is taken";

    // 68 KB of headers, each well within the length of a header line, then a body of the
    // largest size: each part within its own limit, the whole beyond the request's bytes.
    std::string headers = "Content-Type: application/json\r\n";
    for (int line = 0; line < 17; ++line) headers += "X-Filler-" + std::to_string(line) + ": " + std::string(4000, 'f') + "\r\n";
    std::string body = R"({"scale":1})";
    body.resize(largestRequestBody, ' ');
    const std::string request = desk_->filled(postOf("/api/scale", body, headers));
    ASSERT_GT(request.size(), 84'000u);
    RawConnection connection(desk_->port());
    // The desk may end the connection before the last pieces are sent.
    for (std::size_t sent = 0; sent < request.size(); sent += 3000)
        if (!connection.send(std::string_view(request).substr(sent, 3000))) break;
    std::optional<RawResponse> answer = connection.response(promptly);
    EXPECT_TRUE(!answer || answer->status >= 400) << "answered " << answer->status;
    EXPECT_TRUE(connection.closesWithin(promptly));
    EXPECT_EQ(desk_->page().scale(), 2) << "the request too large for the desk was carried out";
}

TEST_F(DeskServerTest, ClosesTheConnectionOfARequestItRefusesUnread) {
    // The refused post's body is a request of its own: it must never be taken as one.
    const std::string smuggled = desk_->filled(postOf("/api/scale", R"({"scale":2})"));
    RawConnection connection(desk_->port());
    // The inner request is filled in before its size is taken, so the stated length matches the
    // bytes sent. The outer post carries no token and is refused for that; the inner one has a
    // valid token and would set the scale to 2 if it were read as the next request.
    ASSERT_TRUE(connection.send(desk_->filled("POST /api/scale HTTP/1.1\r\nHost: {host}\r\nContent-Type: "
                                              "application/json\r\nContent-Length: " +
                                              std::to_string(smuggled.size()) + "\r\n\r\n" + smuggled)));
    std::optional<RawResponse> refused = connection.response(promptly);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    // Closing is what keeps the unread body from being parsed. The scale check below confirms that
    // it had no effect before the connection ended.
    EXPECT_TRUE(connection.closesWithin(promptly));
    EXPECT_EQ(desk_->page().scale(), 1);
}

TEST_F(DeskServerTest, ARequestWithoutTheTokenGetsAPageThatSaysWhatToDo) {
    struct Case {
        const char* why;
        std::string request;
        const char* contentType;
        const char* says;
    };
    // The Accept header decides the form of the refusal: a client that asks for text/html gets a
    // page for a person to read, the others get JSON. The status is 403 in both forms.
    const Case cases[] = {
        {"a browser without the token", getOf("/", "Accept: text/html,application/xhtml+xml,*/*;q=0.8\r\n"),
         "text/html", "the address that olva desk printed"},
        {"a browser with another token", getOf("/?token=0123", "Accept: text/html\r\n"), "text/html",
         "the address that olva desk printed"},
        {"a script asking for JSON", getOf("/events", "Accept: text/event-stream\r\n"), "application/json",
         "no valid token"},
        {"a post", "POST /api/open HTTP/1.1\r\nHost: {host}\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
                   "\r\n{}", "application/json", "no valid token"},
    };
    for (const Case& entry : cases) {
        std::optional<RawResponse> answer = desk_->send(entry.request);
        ASSERT_TRUE(answer) << entry.why;
        EXPECT_EQ(answer->status, 403) << entry.why;
        // Only the beginning of the header value is compared, so a character set after the type
        // does not matter.
        EXPECT_NE(answer->head.find(std::string("Content-Type: ") + entry.contentType), std::string::npos)
            << entry.why << ": " << answer->head;
        EXPECT_NE(answer->body.find(entry.says), std::string::npos) << entry.why << ": " << answer->body;
        // Whoever gets this answer has not shown the token, so the answer must not reveal it.
        EXPECT_EQ(answer->body.find(token), std::string::npos) << entry.why << " shows the token";
    }
}

TEST_F(DeskServerTest, ARefusedCloseOfTheBoxLeavesItOpen) {
    std::future<bool> closed = desk_->showBox();
    const std::string body = "{\"id\":" + std::to_string(desk_->openBoxId()) + "}";

    // One more than the open id names a box that is not open: the request has a valid token and
    // fails on the id alone.
    EXPECT_EQ(desk_->status(postOf("/api/dialog", "{\"id\":" + std::to_string(desk_->openBoxId() + 1) + "}")), 400);
    // The reverse case: the id is right, but the request has no token. Both refusals must leave
    // the box as it is.
    EXPECT_EQ(desk_->status("POST /api/dialog HTTP/1.1\r\nHost: {host}\r\nContent-Type: application/json\r\n"
                            "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body),
              403);
    EXPECT_TRUE(desk_->page().snapshot().dialog.has_value());

    // The same body with the token closes the box. That also ends the waiting thread; without it
    // get() would not return.
    EXPECT_EQ(desk_->status(postOf("/api/dialog", body)), 204);
    EXPECT_TRUE(closed.get());
}

TEST_F(DeskServerTest, RefusesInputOpenAndCloseWhileAnInformationBoxIsOpen) {
    std::future<bool> closed = desk_->showBox();
    struct Case {
        const char* why;
        std::string request;
    };
    const Case cases[] = {
        {"a key", postOf("/api/input", R"({"window":9100,"type":"key","key":"Enter"})")},
        {"a press", postOf("/api/input", R"({"window":9100,"type":"press","x":1,"y":1,"button":"left"})")},
        {"an open", postOf("/api/open", R"({"form":"Demo #9"})")},
        {"a close", postOf("/api/close", R"({"window":9100})")},
    };
    for (const Case& entry : cases) {
        std::optional<RawResponse> answer = desk_->send(entry.request);
        ASSERT_TRUE(answer) << entry.why;
        EXPECT_EQ(answer->status, 409) << entry.why;
        EXPECT_NE(answer->body.find("an information box is open"), std::string::npos) << entry.why << ": "
                                                                                       << answer->body;
    }
    // A page whose pointer still moves over a window before it hears of the box: the move is
    // let go without a refusal (a browser logs every refusal as an error), and never reaches the form.
    for (const char* hover : {R"({"window":9100,"type":"move","x":1,"y":1})", R"({"window":9100,"type":"leave"})"})
        EXPECT_EQ(desk_->status(postOf("/api/input", hover)), 204) << hover;
    EXPECT_EQ(desk_->status(postOf("/api/dialog", "{\"id\":" + std::to_string(desk_->openBoxId()) + "}")), 204);
    EXPECT_TRUE(closed.get());
    desk_->onEventThread([](Runtime&) {});
    EXPECT_TRUE(desk_->page().snapshot().notice.empty()) << "the refused open ran after the box";
    EXPECT_EQ(desk_->status(postOf("/api/input", R"({"window":9100,"type":"key","key":"Enter"})")), 204);
}

TEST_F(DeskServerTest, LetsGoInputForAWindowJustClosedAndRefusesItForOneNeverShown) {
    desk_->page().removeWindow(9100);
    // The page clicked and moved the focus before it heard of the close.
    for (const char* late : {R"({"window":9100,"type":"press","x":1,"y":1,"button":"left"})",
                             R"({"window":9100,"type":"key","key":"Enter"})"})
        EXPECT_EQ(desk_->status(postOf("/api/input", late)), 204) << late;
    EXPECT_EQ(desk_->status(postOf("/api/focus", R"({"window":9100,"object":"#ovx002"})")), 204);
    EXPECT_EQ(desk_->status(postOf("/api/input", R"({"window":9101,"type":"leave"})")), 400);
    EXPECT_EQ(desk_->status(postOf("/api/focus", R"({"window":9101,"object":"#ovx002"})")), 400);
}

TEST_F(DeskServerTest, OpensOnlyTheFormsItOffersAndReportsOneThatCannotOpen) {
    // A name that is not on offer is refused in the answer itself and leaves no notice, unlike the
    // offered form below, whose failure shows only afterwards.
    EXPECT_EQ(desk_->status(postOf("/api/open", R"({"form":"/etc/passwd"})")), 400);
    EXPECT_TRUE(desk_->page().snapshot().notice.empty());
    // Demo #9 is offered but has no description here: the desk says so on the page.
    EXPECT_EQ(desk_->status(postOf("/api/open", R"({"form":"Demo #9"})")), 204);
    // The 204 says that the request was taken, not that the form opened. The attempt runs later on
    // the event thread, so the test follows the page state until the notice appears.
    PageSnapshot snapshot = desk_->page().snapshot();
    while (snapshot.notice.empty()) snapshot = desk_->page().snapshotAfter(snapshot.version, 5s);
    EXPECT_NE(snapshot.notice.find("cannot open Demo #9"), std::string::npos) << snapshot.notice;
}

TEST_F(DeskServerTest, KeepsAnsweringInputWhileFortyClientsHoldTheirRequestsUnfinished) {
    // Neither their token nor their path has come yet: the desk cannot tell them from the page.
    std::vector<RawConnection> slow;
    // Each client sends its request line and Host but not the empty line that ends the headers, so
    // its request stays incomplete. The vector keeps the connections open until the test ends.
    for (int index = 0; index < 40; ++index) {
        slow.emplace_back(desk_->port());
        ASSERT_TRUE(slow.back().send(desk_->filled("POST /api/input?token={token} HTTP/1.1\r\nHost: {host}\r\n")));
    }
    const auto start = std::chrono::steady_clock::now();
    std::optional<RawResponse> answer = desk_->send(leave());
    ASSERT_TRUE(answer) << "input was kept waiting";
    EXPECT_EQ(answer->status, 204);
    // Measured from before the connection is made: the timeout in send covers only the wait for
    // the response, so a slow connect would otherwise go unnoticed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, promptly);
}

TEST_F(DeskServerTest, KeepsAnsweringInputWhileFortyPagesHoldEventStreams) {
    std::vector<RawConnection> streams;
    int refused = 0;
    for (int index = 0; index < 40; ++index) {
        streams.emplace_back(desk_->port());
        ASSERT_TRUE(streams.back().send(desk_->filled(getOf("/events?token={token}"))));
        // The answer is awaited before the next stream is opened, so the streams ask for their
        // places one after the other and the count of refusals is exact.
        std::optional<RawResponse> answer = streams.back().response(promptly);
        ASSERT_TRUE(answer) << "stream " << index << " was kept waiting";
        if (answer->status == 503) ++refused;
        else EXPECT_EQ(answer->status, 200);
    }
    // The fixture serves with the same default limits. If they allowed 10 streams, 30 of the 40
    // would have to be refused. The cast keeps the subtraction in int, the type of refused.
    EXPECT_EQ(refused, 40 - static_cast<int>(ConnectionLimits{}.eventStreams)) << "beyond the limit each stream is refused";
    std::optional<RawResponse> answer = desk_->send(leave());
    ASSERT_TRUE(answer) << "input was kept waiting";
    EXPECT_EQ(answer->status, 204);
}

TEST_F(DeskServerTest, EndsAConnectionWhoseRequestDoesNotComeWholeInTime) {
    ConnectionLimits limits;
    limits.requestTime = 300ms;
    serve(limits);
    // A byte now and then: each read is short, the request as a whole is not.
    RawConnection trickle(desk_->port());
    // The empty line after the headers is missing, and the bytes sent below only lengthen an
    // unfinished header line, so the request cannot become complete.
    ASSERT_TRUE(trickle.send(desk_->filled("GET /?token={token} HTTP/1.1\r\nHost: {host}\r\n")));
    const auto start = std::chrono::steady_clock::now();
    bool closed = false;
    while (!closed && std::chrono::steady_clock::now() - start < promptly) {
        // Each round adds one byte and then waits up to 50 ms, well under the 300 ms limit. A
        // limit on single reads would start again each time; one on the whole request runs out
        // after about six rounds. A failed send also counts as closed.
        closed = !trickle.send("X") || trickle.closesWithin(50ms);
    }
    EXPECT_TRUE(closed) << "a client that sends a byte now and then held its connection";
    EXPECT_EQ(desk_->status(leave()), 204);
}

TEST_F(DeskServerTest, EndsAConnectionThatStaysIdle) {
    ConnectionLimits limits;
    // Far below the 2 s that the test waits, so a connection that closes in time was ended by this
    // limit and not by a longer default.
    limits.idleTime = 300ms;
    serve(limits);
    RawConnection silent(desk_->port());
    EXPECT_TRUE(silent.closesWithin(promptly));
    RawConnection keptOpen(desk_->port());
    ASSERT_TRUE(keptOpen.send(desk_->filled(leave())));
    // The response is read first, so the close that follows is that of an idle connection and not
    // of one still waiting for its answer.
    ASSERT_TRUE(keptOpen.response(promptly));
    EXPECT_TRUE(keptOpen.closesWithin(promptly)) << "after its request";
}

TEST_F(DeskServerTest, AConnectionBeyondTheLimitEndsOneThatHasNotSentItsRequest) {
    ConnectionLimits limits;
    limits.connections = 8;
    serve(limits);
    std::vector<RawConnection> slow;
    // This takes up every place the limit allows. The answered first request proves that the desk
    // has accepted the connection; the second lacks the end of its headers and so marks the client
    // as one that may be ended.
    for (std::size_t index = 0; index < limits.connections; ++index) {
        slow.emplace_back(desk_->port());
        // Answered once, so taken on; then a request that does not come whole.
        ASSERT_TRUE(slow.back().send(desk_->filled(getOf("/desk.js?token={token}"))));
        ASSERT_EQ(slow.back().response(promptly).value().status, 200);
        ASSERT_TRUE(slow.back().send(desk_->filled("GET /?token={token} HTTP/1.1\r\n")));
    }
    // This is the ninth connection where eight are allowed, so it can be answered only if one of
    // the slow ones gives way.
    EXPECT_EQ(desk_->status(leave()), 204);
    const auto closed = std::count_if(slow.begin(), slow.end(), [](RawConnection& connection) {
        return connection.closesWithin(100ms);
    });
    EXPECT_GE(closed, 1) << "none made room";
    // One place is needed. The bound of two leaves room for one more, but fails if the desk clears
    // out the waiting clients wholesale.
    EXPECT_LE(closed, 2) << "more made room than were needed";
}

TEST_F(DeskServerTest, AStreamWhosePageHasGoneLeavesItsPlaceToAnother) {
    ConnectionLimits limits;
    limits.eventStreams = 2;
    serve(limits);
    std::vector<RawConnection> streams;
    for (int index = 0; index < 2; ++index) {
        streams.emplace_back(desk_->port());
        ASSERT_TRUE(streams.back().send(desk_->filled(getOf("/events?token={token}"))));
        ASSERT_EQ(streams.back().response(promptly).value().status, 200);
    }
    // Both places are held by the open streams. This one is refused, so it takes no place that
    // would upset the last check.
    EXPECT_EQ(desk_->status(getOf("/events?token={token}")), 503) << "a third page is one too many";
    streams.pop_back();  // its page closed
    // There is no retry here: the place has to be free by the time the next page asks for it.
    EXPECT_EQ(desk_->status(getOf("/events?token={token}")), 200);
}

// Requests that come in one piece are answered one after the other: what was read of the next
// one while reading the first is its start, not lost.
TEST_F(DeskServerTest, AnswersRequestsSentTogetherOnOneConnectionInTheirOrder) {
    RawConnection connection(desk_->port());
    ASSERT_TRUE(connection.send(desk_->filled(postOf("/api/scale", R"({"scale":2})") + getOf("/desk.js?token={token}") +
                                              postOf("/api/scale", R"({"scale":4})"))));
    std::optional<RawResponse> first = connection.response(promptly);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 204);
    std::optional<RawResponse> second = connection.response(promptly);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 200);
    EXPECT_NE(second->head.find("text/javascript"), std::string::npos) << second->head;
    std::optional<RawResponse> third = connection.response(promptly);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->status, 400);
    EXPECT_EQ(desk_->page().scale(), 2);
}

// The query is read decoded, as a browser may encode any of its characters.
TEST_F(DeskServerTest, ReadsTheTokenOfAnEncodedQuery) {
    std::string encoded = token;
    encoded.replace(0, 1, "%30");  // '0'
    EXPECT_EQ(desk_->status(getOf("/?token=" + encoded)), 200);
    EXPECT_EQ(desk_->status(getOf("/?token=" + std::string(token) + "%2")), 403) << "a % without two hex digits at the end";
}

// A head that cannot be read as a request is refused, its connection ends and nothing is done.
TEST_F(DeskServerTest, RefusesAHeadItCannotReadAndEndsTheConnection) {
    const std::string scale = R"({"scale":2})";
    const struct {
        const char* why;
        std::string request;
    } cases[] = {
        {"no request line", "\r\nHost: {host}\r\n\r\n"},
        {"a request line without a version", "POST /api/scale?token={token}\r\nHost: {host}\r\n\r\n"},
        {"a header line without a colon", "POST /api/scale?token={token} HTTP/1.1\r\nHost {host}\r\n"
                                          "Content-Type: application/json\r\nContent-Length: 11\r\n\r\n" + scale},
        {"a method with a space in it", "PO ST /api/scale?token={token} HTTP/1.1\r\nHost: {host}\r\n\r\n"},
    };
    for (const auto& entry : cases) {
        RawConnection connection(desk_->port());
        ASSERT_TRUE(connection.send(desk_->filled(entry.request))) << entry.why;
        std::optional<RawResponse> answer = connection.response(promptly);
        ASSERT_TRUE(answer) << entry.why;
        EXPECT_EQ(answer->status, 400) << entry.why;
        EXPECT_TRUE(connection.closesWithin(promptly)) << entry.why;
    }
    EXPECT_EQ(desk_->page().scale(), 1);
}

// A client that says it closes the connection after its request, or speaks HTTP/1.0 without
// asking to keep it, has it closed after the answer.
TEST_F(DeskServerTest, ClosesTheConnectionAfterTheAnswerWhenTheClientAsks) {
    const std::string requests[] = {
        getOf("/desk.js?token={token}", "Connection: close\r\n"),
        "GET /desk.js?token={token} HTTP/1.0\r\nHost: {host}\r\n\r\n",
    };
    for (const std::string& request : requests) {
        RawConnection connection(desk_->port());
        ASSERT_TRUE(connection.send(desk_->filled(request)));
        std::optional<RawResponse> answer = connection.response(promptly);
        ASSERT_TRUE(answer) << request;
        EXPECT_EQ(answer->status, 200) << request;
        EXPECT_TRUE(connection.closesWithin(promptly)) << request;
    }
    RawConnection keptOpen(desk_->port());
    ASSERT_TRUE(keptOpen.send(desk_->filled(getOf("/desk.js?token={token}"))));
    ASSERT_TRUE(keptOpen.response(promptly));
    EXPECT_FALSE(keptOpen.closesWithin(200ms)) << "an HTTP/1.1 connection stays open";
}

// A client that waits to be told before it sends its body is told, then answered.
TEST_F(DeskServerTest, TellsAClientThatWaitsToSendItsBodyToSendIt) {
    const std::string scale = R"({"scale":2})";
    RawConnection connection(desk_->port());
    ASSERT_TRUE(connection.send(desk_->filled("POST /api/scale?token={token} HTTP/1.1\r\nHost: {host}\r\n"
                                              "Content-Type: application/json\r\nExpect: 100-continue\r\n"
                                              "Content-Length: 11\r\n\r\n")));
    std::optional<RawResponse> go = connection.response(promptly);
    ASSERT_TRUE(go);
    EXPECT_EQ(go->status, 100);
    ASSERT_TRUE(connection.send(scale));
    std::optional<RawResponse> answer = connection.response(promptly);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 204);
    EXPECT_EQ(desk_->page().scale(), 2);
}

TEST_F(DeskServerTest, ASecondServerCannotTakeAPortInUse) {
    Settings settings;
    PageState page;
    DeskScreen screen(page);
    RealClock clock;
    EventThread events(settings, clock, screen);
    DeskClock deskClock;
    SessionRecorder recorder(screen, deskClock);
    DeskRecordings recordings{recorder, page, settings.workingDirectory, settings.workingDirectory};
    DeskServer second(page, events, screen, token, recordings);
    // On Linux two sockets that both set SO_REUSEPORT may share a port, and connections would then
    // be spread over two desks. The bind must fail, and the first desk must go on answering.
    EXPECT_EQ(second.bind("127.0.0.1", desk_->port()), -1);
    EXPECT_EQ(desk_->status(getOf("/?token={token}")), 200);
    page.stop();
}

// A desk with the demonstration forms: the input it takes reaches a form.
class DeskServerWithFormsTest : public ::testing::Test {
protected:
    // The directory is made first, because the desk's settings are built from its path. The form
    // is opened on the event thread, and the wait in onEventThread makes window_ ready to read
    // when the constructor returns.
    DeskServerWithFormsTest() {
        std::string error;
        directory_ = std::make_unique<play::SessionDirectory>(
            play::SessionDirectory::copyOf(Settings::home() / "share/olva/demo", error));
        desk_ = std::make_unique<ServedDesk>(Settings::installed(directory_->path()));
        desk_->onEventThread([this](Runtime& runtime) {
            desk_->screen().attach(runtime);
            std::string failure;
            FormInstance* form = runtime.openForm("ovx_Base", failure);
            // ASSERT_NE leaves the lambda only, which is why it can be used within a constructor.
            // The failure is recorded and window_ stays 0.
            ASSERT_NE(form, nullptr) << failure;
            window_ = form->windowHandle();
        });
    }
    // The desk goes first, as its settings point into the directory.
    ~DeskServerWithFormsTest() override {
        desk_.reset();
        directory_.reset();
    }
    // The tests compare this number before and after an input: an unchanged number means that the
    // input drew nothing.
    std::uint64_t frameNumber() {
        desk_->onEventThread([](Runtime&) {});  // what was posted before has run
        return desk_->page().snapshot().frames.at(window_).number;
    }
    // The handle is given out when the form opens, so the body is put together here and not
    // written as a fixed text.
    std::string tab() const {
        return postOf("/api/input", "{\"window\":" + std::to_string(window_) + ",\"type\":\"key\",\"key\":\"Tab\"}");
    }

    std::unique_ptr<play::SessionDirectory> directory_;
    std::unique_ptr<ServedDesk> desk_;
    std::uint16_t window_ = 0;
};

TEST_F(DeskServerWithFormsTest, InputTakenBeforeABoxOpenedIsDroppedOnceTheBoxIsAnswered) {
    const std::uint64_t before = frameNumber();
    std::promise<void> release;
    // A shared_future can be copied into the posted task, which a plain future cannot.
    std::shared_future<void> released = release.get_future().share();
    // A step of the host that will show a box: the Tab comes while it runs.
    desk_->events().post([&, released](Runtime&) {
        released.wait();
        desk_->screen().infoBox("Help", "Not available");
    });
    // The event thread is held in the step above and no box is open yet, so the Tab is accepted
    // and waits behind that step. Had the box been open already, the answer would be 409.
    EXPECT_EQ(desk_->status(tab()), 204);
    release.set_value();
    PageSnapshot snapshot = desk_->page().snapshot();
    while (!snapshot.dialog) snapshot = desk_->page().snapshotAfter(snapshot.version, 5s);
    EXPECT_EQ(desk_->status(postOf("/api/dialog", "{\"id\":" + std::to_string(snapshot.dialog->id) + "}")), 204);
    // The barrier in frameNumber runs after the queued Tab had its turn, so an equal number means
    // that it was dropped and not merely late.
    EXPECT_EQ(frameNumber(), before) << "the Tab moved the focus after the box";

    EXPECT_EQ(desk_->status(tab()), 204);
    // The counterpart that gives the check above its meaning: a Tab that is carried out does raise
    // the frame number.
    EXPECT_GT(frameNumber(), before) << "a Tab after the box moves the focus";
}

}  // namespace
}  // namespace host::desk
