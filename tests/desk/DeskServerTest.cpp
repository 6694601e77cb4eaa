// The desk's server on a loopback port: what it refuses, with which status, and that a refused
// request changes nothing.

#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <future>
#include <thread>

#include <unistd.h>

#include "host/desk/DeskServer.h"

namespace host::desk {
namespace {

constexpr const char* token = "00112233445566778899aabbccddeeff";

class DeskServerTest : public ::testing::Test {
protected:
    DeskServerTest() {
        folder_ = std::filesystem::temp_directory_path() / ("olva_desk_server_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        settings_.formPath = folder_;
        settings_.modulePath = folder_;
        settings_.workingDirectory = folder_;
        events_ = std::make_unique<EventThread>(settings_, clock_, screen_);
        server_ = std::make_unique<DeskServer>(page_, *events_, screen_, token);
        port_ = server_->bind("127.0.0.1", 0);
        serving_ = std::thread([this] { server_->serve(); });
        page_.setOpenableForms({"ovx_Base"});
        page_.addWindow({9100, "ovx_Base", 10, 10});
    }
    ~DeskServerTest() override {
        page_.stop();
        server_->stop();
        serving_.join();
        events_->stop();
        std::filesystem::remove_all(folder_);
    }

    httplib::Client client() {
        httplib::Client client("127.0.0.1", port_);
        client.set_connection_timeout(5);
        return client;
    }
    std::string withToken(const std::string& path) { return path + (path.find('?') == std::string::npos ? "?" : "&") + "token=" + token; }
    int post(const std::string& path, const std::string& body, httplib::Headers headers = {}) {
        auto answer = client().Post(withToken(path), headers, body, "application/json");
        return answer ? answer->status : -1;
    }
    int get(const std::string& path, httplib::Headers headers = {}) {
        auto answer = client().Get(path, headers);
        return answer ? answer->status : -1;
    }

    std::filesystem::path folder_;
    Settings settings_;
    RealClock clock_;
    PageState page_;
    DeskScreen screen_{page_};
    std::unique_ptr<EventThread> events_;
    std::unique_ptr<DeskServer> server_;
    int port_ = -1;
    std::thread serving_;
};

TEST_F(DeskServerTest, AnswersEachRequestWithItsStatus) {
    ASSERT_GT(port_, 0);
    const std::string host = "127.0.0.1:" + std::to_string(port_);
    struct Case {
        const char* why;
        int status;
        int answered;
    };
    const Case cases[] = {
        {"the page without the token", 403, get("/")},
        {"the page with the token", 200, get(withToken("/"))},
        {"the script with the token in a header", 200, get("/desk.js", {{"X-Olva-Token", token}})},
        {"a token one digit off", 403, get("/?token=00112233445566778899aabbccddeefe")},
        {"a foreign Host", 403, get(withToken("/"), {{"Host", "attacker.example:" + std::to_string(port_)}})},
        {"an unknown path", 400, get(withToken("/favicon.ico"))},
        {"a path with a dot-dot", 400, get(withToken("/../desk.js"))},
        {"a GET of a POST request", 400, get(withToken("/api/input"))},
        {"a malformed body", 400, post("/api/input", "{")},
        {"input for a window that is not open", 400, post("/api/input", R"({"window":9200,"type":"leave"})")},
        {"input for an open window", 204, post("/api/input", R"({"window":9100,"type":"leave"})")},
        {"a body beyond the limit", 413,
         post("/api/input", std::string(largestRequestBody + 1, ' '))},
        {"a scale the desk does not draw", 400, post("/api/scale", R"({"scale":4})")},
        {"a scale it draws", 204, post("/api/scale", R"({"scale":2})")},
        {"text for an open window", 204, post("/api/input", R"({"window":9100,"type":"text","text":"caf\u00e9"})")},
        {"the active window", 204, post("/api/active", R"({"window":9100})")},
        {"no active window", 204, post("/api/active", R"({"window":null})")},
        {"an active window that is no number", 400, post("/api/active", R"({"window":"9100"})")},
    };
    for (const Case& entry : cases) EXPECT_EQ(entry.answered, entry.status) << entry.why;
    EXPECT_EQ(page_.scale(), 2);
}

TEST_F(DeskServerTest, ARefusedCloseOfTheBoxLeavesItOpen) {
    std::promise<bool> closed;
    std::thread eventThread([&] { closed.set_value(page_.showDialogAndWait("Help", "Not available")); });
    PageSnapshot snapshot = page_.snapshot();
    while (!snapshot.dialog) snapshot = page_.snapshotAfter(snapshot.version, std::chrono::seconds(5));
    const std::string body = "{\"id\":" + std::to_string(snapshot.dialog->id) + "}";

    EXPECT_EQ(post("/api/dialog", "{\"id\":" + std::to_string(snapshot.dialog->id + 1) + "}"), 400);
    auto withoutToken = client().Post("/api/dialog", body, "application/json");
    ASSERT_TRUE(withoutToken);
    EXPECT_EQ(withoutToken->status, 403);
    EXPECT_TRUE(page_.snapshot().dialog.has_value());

    EXPECT_EQ(post("/api/dialog", body), 204);
    EXPECT_TRUE(closed.get_future().get());
    eventThread.join();
}

TEST_F(DeskServerTest, OpensOnlyTheFormsItOffersAndReportsOneThatCannotOpen) {
    EXPECT_EQ(post("/api/open", R"({"form":"/etc/passwd"})"), 400);
    EXPECT_TRUE(page_.snapshot().notice.empty());
    // ovx_Base is offered but has no description here: the desk says so on the page.
    EXPECT_EQ(post("/api/open", R"({"form":"ovx_Base"})"), 204);
    PageSnapshot snapshot = page_.snapshot();
    while (snapshot.notice.empty()) snapshot = page_.snapshotAfter(snapshot.version, std::chrono::seconds(5));
    EXPECT_NE(snapshot.notice.find("cannot open ovx_Base"), std::string::npos) << snapshot.notice;
}

}  // namespace
}  // namespace host::desk
