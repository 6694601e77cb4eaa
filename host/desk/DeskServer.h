#pragma once
// The desk's web server (HttpServer.h): the page, its script, the stream of server-sent
// events, and the requests the page posts. Each request is checked before its body is read:
// its Host header and token (403; a person without the token gets a page that says what to
// do), that it is one of the desk's own requests (400), and for a post that it comes from the
// desk's own page (403) with one stated length within the limit (400, 411, 413) of JSON (415).
// Its body is then what its request takes (400), and input, opening and closing wait for no
// information box (409). A refused request changes nothing.
//
//   GET  /            the page           GET  /desk.js   its script
//   GET  /events      the event stream   POST /api/...   see PageRequests.h

#include <memory>
#include <string>

#include "host/desk/http/Connections.h"
#include "host/desk/screen/DeskScreen.h"
#include "host/desk/events/EventThread.h"
#include "host/desk/protocol/InputOrder.h"
#include "host/desk/protocol/PageState.h"
#include "host/desk/recording/RecordingStart.h"
#include "host/desk/http/RequestGuard.h"

namespace host::desk {

class HttpServer;

// The largest request body the desk reads.
inline constexpr std::size_t largestRequestBody = 16 * 1024;

class DeskServer {
public:
    DeskServer(PageState& page, EventThread& events, DeskScreen& screen, std::string token,
               DeskRecordings& recordings, ConnectionLimits limits = {});
    ~DeskServer();
    DeskServer(const DeskServer&) = delete;
    DeskServer& operator=(const DeskServer&) = delete;

    // Binds address and port (0 picks a free one); the port bound, or -1 on failure
    // (whyCannotListen in HttpServer.h says why).
    int bind(const std::string& address, int port);
    // The page's address with the token, once bound.
    std::string address() const;
    // Serves until stop(), on the calling thread; false when it could not. Call after bind.
    bool serve();
    // Stops serving; once the page state has stopped, as its event streams end only then.
    void stop();
    // Has the page load the hooks browser tests wait on (window.olvaDesk); a desk started for
    // people never serves them.
    void offerTestHooks() { testHooks_ = true; }

private:
    void addChecks();
    void addRoutes();
    void addPosts();
    // Posts a task of the page's request, unless an information box has opened since it was
    // taken (boxesOpened): what the person did before the box must not act once it is answered.
    void postUnlessABoxOpened(EventThread::Task task, std::uint64_t boxesOpened, std::string coalescingKey = {});

    PageState& page_;
    EventThread& events_;
    DeskScreen& screen_;
    DeskRecordings& recordings_;
    std::string token_;
    std::unique_ptr<HttpServer> server_;
    std::string addressStart_;  // the address up to its token, once bound
    std::unique_ptr<RequestGuard> guard_;  // made once the port is known
    InputOrder inputOrder_;
    bool testHooks_ = false;
};

}  // namespace host::desk
