#pragma once
// The desk's inspector: what a designer wants to know of the object under the pointer, its
// name, class, rect in twips (relative to its parent, as the description writes it), its
// parent, its item code and the code of the image-table picture it draws ("stored" for the
// picture stored with the form, "empty" for none). Asked for by the page and answered through
// the page state, as every answer of the desk.

#include <cstdint>
#include <optional>
#include <string>

#include "host/api/Geometry.h"
#include "host/desk/events/EventThread.h"
#include "host/desk/protocol/PageState.h"
#include "host/runtime/Runtime.h"

namespace host::desk {

struct InspectRequest {
    std::uint16_t window = 0;
    Point point;  // on the form's page, in twips
};
std::optional<InspectRequest> readInspectRequest(std::string_view body, std::string& error);

// The inspection of the topmost object at point of the form in window, as the JSON the page
// shows; nothing where no object is (or no such window).
std::optional<std::string> inspectionAt(Runtime& runtime, std::uint16_t window, Point point);

EventThread::Task inspectTask(InspectRequest request, PageState& page);

}  // namespace host::desk
