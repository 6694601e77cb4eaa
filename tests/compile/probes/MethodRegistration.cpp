// Methods registered by kind of event, as a form installs them. RIGHT_METHODS holds every way
// that must compile; each other case one registration that must not.
#include <string>

#include "host/api/FormProgram.h"

void install(host::MethodTable& methods) {
    using host::EventKind;
#if defined(RIGHT_METHODS)
    methods.on<EventKind::mouseDown>("#button", [](host::MouseEvent& event) { event.disableDefault(); });
    methods.on<EventKind::mouseDown>("#button", [](host::Event&) {});
    methods.on<EventKind::mouseClick>("#button", [](const host::MouseEvent&) {});
    methods.on<EventKind::keyPhysical>("", [](host::KeyEvent& key) { (void)key.vCharCode(); });
    methods.on<EventKind::action>("", [](host::ActionEvent&) {});
    methods.on<EventKind::arrive>("#field", [](host::MoveEvent&) {});
    methods.on<EventKind::timer>("#clock", [](host::TimerEvent&) {});
    methods.on<EventKind::pushButton>("#button", [](host::GenericEvent&) {});
    methods.on<EventKind::open>("", [](auto& event) { (void)event.name(); });
#elif defined(KEY_FOR_MOUSE)
    methods.on<EventKind::mouseDown>("#button", [](host::KeyEvent&) {});
#elif defined(MOUSE_FOR_MOVE)
    methods.on<EventKind::arrive>("#field", [](host::MouseEvent&) {});
#elif defined(ACTION_FOR_PUSH)
    methods.on<EventKind::pushButton>("#button", [](host::ActionEvent&) {});
#elif defined(TEXT_FOR_TIMER)
    methods.on<EventKind::timer>("#clock", [](const std::string&) {});
#endif
}
