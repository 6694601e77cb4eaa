#pragma once
// The request of the page's accessible mirror: a screen reader (or a person clicking its
// element) put the page's focus on an object the host's focus is not on.
//
//   /api/focus   {"window":9100,"object":"#Page2.#btnBox_01.#ovx002"}
//
// The host moves its focus there as it does on its own, with the depart and arrive events it
// raises for any move; an object its Tab does not stop at is refused. When the focus does not
// go there, the page is told where it is once more, so that its focus goes back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/desk/screen/DeskScreen.h"
#include "host/desk/events/EventThread.h"
#include "host/desk/recording/SessionRecorder.h"

namespace host::desk {

struct FocusRequest {
    std::uint16_t window = 0;
    std::string object;  // the object's full name
};

// Nothing, with error saying what is wrong, for a body it cannot take.
std::optional<FocusRequest> readFocusRequest(std::string_view body, std::string& error);

// Recorded, while the desk records, as a `focus` line before it is carried out.
EventThread::Task focusTask(FocusRequest request, DeskScreen& screen, PageState& page, SessionRecorder& recorder);

}  // namespace host::desk
