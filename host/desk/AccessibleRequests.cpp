/*
 * Checks the JSON body of a focus request, then makes a task that carries it out against the
 * runtime. Reading touches no form, so whether the window and object exist is settled only when
 * the task runs.
 */
#include "host/desk/AccessibleRequests.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Runtime.h"

namespace host::desk {

namespace {

// Longer than any full name a form gives; beyond it a name is a fault.
constexpr std::size_t longestObjectName = 1000;

}  // namespace

std::optional<FocusRequest> readFocusRequest(std::string_view body, std::string& error) {
    const nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        error = "the body is no JSON object";
        return std::nullopt;
    }
    const auto window = value.find("window");
    // 65535 passes and 65536 is refused; unbounded, the 16-bit cast below would turn 65536 into
    // window 0.
    if (window == value.end() || !window->is_number_integer() || window->get<std::int64_t>() < 0 ||
        window->get<std::int64_t>() > std::numeric_limits<std::uint16_t>::max()) {
        error = "no window";
        return std::nullopt;
    }
    const auto object = value.find("object");
    if (object == value.end() || !object->is_string() || object->get<std::string>().empty() ||
        object->get<std::string>().size() > longestObjectName) {
        error = "object is the full name of an object of the form";
        return std::nullopt;
    }
    return FocusRequest{static_cast<std::uint16_t>(window->get<std::int64_t>()), object->get<std::string>()};
}

EventThread::Task focusTask(FocusRequest request, DeskScreen& screen, PageState& page, SessionRecorder& recorder) {
    // The task owns its request but only refers to screen, page and recorder, which must outlive
    // it.
    return [request = std::move(request), &screen, &page, &recorder](Runtime& runtime) {
        FormInstance* form = runtime.findForm(request.window);
        if (form == nullptr) return;
        Object* object = form->find(request.object);
        if (object == nullptr || object == form->focus()) return;
        if (object->tabStop()) recorder.recordFocus(runtime, request.window, request.object);
        // The recording's catching up may have run timers that closed the form.
        form = runtime.findForm(request.window);
        // The old object pointer is only compared here, and used again once the fresh lookup
        // yields the same one.
        if (form == nullptr || form->find(request.object) != object) return;
        screen.beginInput({}, request.window);
        const bool moved = object->tabStop() && runtime.moveTo(*form, *object);
        // The move's events may close the form, so the window is looked up by handle and form is
        // not touched again.
        if (!moved && runtime.findForm(request.window) != nullptr) page.repeatAccessibleDescription(request.window);
    };
}

}  // namespace host::desk
