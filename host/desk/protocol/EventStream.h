#pragma once
// The server-sent events of one page connection: from each new snapshot of the page state,
// the events for what changed since the last one it sent. The first snapshot sends
// everything, so a page that connects (or reconnects) starts from the whole state.
//
//   event: desk     data: {"start":"3f9a0c1b2d4e5f60"}   first, with "retry: 1000": the name of
//                   this start of the desk; a page that gets another name than before is talking
//                   to a desk that has restarted, and drops the windows it shows
//   event: forms    data: {"forms":["ovx_Base","Demo #1",...]}   first, and when the list changes
//   event: windows  data: {"windows":[{"window":9100,"title":"ovx_Base","width":307,"height":253}]}
//   event: frame    data: {"window":9100,"frame":12,"scale":1,"whole":false,"follows":9,"page":"p1","input":5,
//                          "patches":[{"x":14,"y":8,"width":70,"height":20,"rgba":"<base64>"},...],"desk":0.31}
//                   a whole frame ("whole":true, no "follows") has one patch: the picture at 0, 0 as
//                   a PNG ("png" in place of "width", "height" and "rgba");
//                   an update has the patches (frame pixels) that bring frame "follows" up to date,
//                   each its pixels as red, green, blue and alpha bytes (or a PNG);
//                   "desk": the milliseconds from the desk's receiving the input to the frame going out.
//   event: selection data: {"window":9100,"text":"selected words","page":"p1","input":7}
//   event: status   data: {"text":"open up CUSTOMER.FSL"}
//   event: dialog   data: {"dialog":{"id":1,"title":"Help","text":"Not available","window":9101}}
//                   or {"dialog":null}; "window" names the form that raised it, or is null
//   event: access   data: {"window":9100,"focus":"...","objects":[...]}  the accessible objects of a
//                   window's form, sent when they change: whole to a page that holds none of the
//                   window's descriptions the kept patches follow, else as those patches
//                   ({"window":9100,"patch":true,"size":12,"focus":"...","objects":[{"at":3,...}]},
//                   AccessibleJson.h)
//   event: layout   data: {"windows":[{"title":"Demo #1","left":16,"top":40}],"active":"Demo #1"}
//                   the windows as the person left them (DeskLayout.h), once the desk has
//                   opened its start forms, after the windows
//   event: notice   data: {"text":"..."}
//   event: beep     data: {}

#include <cstdint>
#include <map>
#include <string>

#include "host/desk/protocol/PageState.h"

namespace host::desk {

class EventStream {
public:
    // The text to send for what is new in snapshot; empty when nothing is.
    std::string eventsFor(const PageSnapshot& snapshot);
    std::uint64_t seenVersion() const { return seenVersion_; }
    bool hasStarted() const { return started_; }

    // A comment line that keeps the connection open through idle stretches.
    static std::string keepAlive();

private:
    bool started_ = false;
    std::uint64_t seenVersion_ = 0;
    std::uint64_t formsVersion_ = 0;
    std::uint64_t windowsVersion_ = 0;
    std::uint64_t statusVersion_ = 0;
    std::uint64_t dialogVersion_ = 0;
    std::uint64_t noticeVersion_ = 0;
    std::uint64_t recordingVersion_ = 0;
    std::uint64_t layoutVersion_ = 0;
    std::uint64_t inspectionVersion_ = 0;
    std::uint64_t beeps_ = 0;
    std::map<std::uint16_t, std::uint64_t> framesSent_;  // window -> number of the frame the page has
    std::map<std::uint16_t, std::uint64_t> selectionsSent_;  // window -> version of the selection sent
    std::map<std::uint16_t, std::uint64_t> accessibleSent_;  // window -> version of the description sent
};

}  // namespace host::desk
