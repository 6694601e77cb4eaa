#pragma once
// The desk's web server (cpp-httplib): the page, its script, the stream of server-sent
// events, and the requests the page posts. Each request is checked before it is read: its
// Host header and token (403), its size (413), and that it is one of the desk's own requests
// with a body that request takes (400); a refused request changes nothing.
//
//   GET  /            the page           GET  /desk.js   its script
//   GET  /events      the event stream   POST /api/...   see PageRequests.h

#include <memory>
#include <string>

#include "host/desk/DeskScreen.h"
#include "host/desk/EventThread.h"
#include "host/desk/InputOrder.h"
#include "host/desk/PageState.h"
#include "host/desk/RecordingStart.h"
#include "host/desk/RequestGuard.h"

namespace httplib {
class Server;
}

namespace host::desk {

// The largest request body the desk reads.
inline constexpr std::size_t largestRequestBody = 16 * 1024;

class DeskServer {
public:
    DeskServer(PageState& page, EventThread& events, DeskScreen& screen, std::string token,
               DeskRecordings& recordings);
    ~DeskServer();
    DeskServer(const DeskServer&) = delete;
    DeskServer& operator=(const DeskServer&) = delete;

    // Binds address and port (0 picks a free one); the port bound, or -1 on failure.
    int bind(const std::string& address, int port);
    // Serves until stop(), on the calling thread; false when it could not. Call after bind.
    bool serve();
    void stop();

private:
    void addChecks();
    void addRoutes();
    void addPosts();

    PageState& page_;
    EventThread& events_;
    DeskScreen& screen_;
    DeskRecordings& recordings_;
    std::string token_;
    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<RequestGuard> guard_;  // made once the port is known
    InputOrder inputOrder_;
};

}  // namespace host::desk
