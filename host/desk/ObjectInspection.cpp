/*
 * Tells the page which object of an open form lies under a point. A request body is first checked
 * and turned into a window handle and a point in twips, without touching any form. The task made
 * from that request does the lookup once it is given the Runtime, and leaves the result in the
 * page state as JSON text.
 */
#include "host/desk/ObjectInspection.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "host/desk/protocol/PageRequests.h"
#include "host/runtime/objects/BitmapObject.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/modules/ItemNames.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/modules/ItemNames.h"
#include "host/runtime/objects/Object.h"

namespace host::desk {

namespace {

using json = nlohmann::json;

// Null for an object that is no bitmap, so that it differs from a bitmap without a picture
// ("empty") and from a picture without a tag ("untagged").
json drawnCodeOf(const Object& object) {
    const auto* bitmap = object.as<BitmapObject>();
    if (bitmap == nullptr) return nullptr;
    if (bitmap->picture().isEmpty()) return "empty";
    return bitmap->picture().tag().empty() ? json("untagged") : json(bitmap->picture().tag());
}

}  // namespace

std::optional<InspectRequest> readInspectRequest(std::string_view body, std::string& error) {
    // With exceptions off, malformed text parses to a discarded value, which is no object and so
    // gets the same error.
    const json object = json::parse(body, nullptr, false);
    if (!object.is_object()) {
        error = "the request is a JSON object";
        return std::nullopt;
    }
    auto window = object.find("window");
    auto x = object.find("x");
    auto y = object.find("y");
    constexpr double largestPixel = 100000;
    // The range is checked before the cast below, which would turn 65536 into window 0. A negative
    // number or 3.0 is not unsigned and is refused too.
    if (window == object.end() || !window->is_number_unsigned() || window->get<std::uint64_t>() > 0xFFFF) {
        error = "window is a window handle";
        return std::nullopt;
    }
    if (x == object.end() || y == object.end() || !x->is_number() || !y->is_number() ||
        std::abs(x->get<double>()) > largestPixel || std::abs(y->get<double>()) > largestPixel) {
        error = "x and y are numbers of page pixels";
        return std::nullopt;
    }
    return InspectRequest{static_cast<std::uint16_t>(window->get<std::uint64_t>()),
                          twipsOfPagePixels(x->get<double>(), y->get<double>())};
}

std::optional<std::string> inspectionAt(Runtime& runtime, std::uint16_t window, Point point) {
    FormInstance* form = runtime.findForm(window);
    if (form == nullptr) return std::nullopt;
    const HitResult hit = form->hitTest(point);
    if (hit.object == nullptr) return std::nullopt;
    const Object& object = *hit.object;
    const Rect& rect = object.rect();
    json inspection{{"window", window},
                    {"name", object.name()},
                    {"class", object.className()},
                    {"rect", {rect.x, rect.y, rect.width, rect.height}},
                    {"parent", object.parent() != nullptr ? json(object.parent()->name()) : json(nullptr)},
                    {"itemCode", object.is(ObjectClass::bitmap) && itemCodeOfName(object.name()) ? json(*itemCodeOfName(object.name()))
                                                                                   : json(nullptr)},
                    {"imageCode", drawnCodeOf(object)}};
    // Bytes that are not valid UTF-8, in a name for instance, are replaced; the default handler
    // would throw.
    return inspection.dump(-1, ' ', false, json::error_handler_t::replace);
}

EventThread::Task inspectTask(InspectRequest request, PageState& page) {
    // The request is copied, but page is held by reference and must outlive the task.
    return [request, &page](Runtime& runtime) {
        // A closed window or a point that hits nothing stores the JSON text null in place of the
        // previous inspection.
        page.setInspection(inspectionAt(runtime, request.window, request.point).value_or("null"));
    };
}

}  // namespace host::desk
