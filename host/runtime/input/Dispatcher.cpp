#include "host/runtime/input/Dispatcher.h"

#include <exception>
#include <memory>
#include <string>

#include "host/api/Host.h"
#include "host/runtime/input/EventAccess.h"
#include "host/runtime/objects/FormInstance.h"

namespace host {

namespace {

bool isOpen(const FormInstance& form, const Object& object) { return !form.isClosed() && object.form() != nullptr; }

// Pops what a scope pushed, also when a method throws.
template <class Stack>
struct PopOnExit {
    Stack& stack;
    ~PopOnExit() { stack.pop_back(); }
};

// The frame of a running method, popped also when the method throws. When the outermost
// method ends, nothing runs any more that a method replaced in the form's table meanwhile.
struct FrameOnStack {
    std::vector<MethodFrame>& frames;
    FormMethods& methods;
    FrameOnStack(std::vector<MethodFrame>& stack, MethodFrame frame, FormMethods& table) : frames(stack), methods(table) {
        frames.push_back(frame);
    }
    FrameOnStack(const FrameOnStack&) = delete;
    FrameOnStack& operator=(const FrameOnStack&) = delete;
    ~FrameOnStack() {
        frames.pop_back();
        if (frames.empty()) methods.releaseReplacedMethods();
    }
};

}  // namespace

bool eventBubbles(std::string_view eventName) { return eventBubbles(eventKindOf(eventName)); }

bool eventBubbles(EventKind kind) { return kind != EventKind::other && eventFactsOf(kind).bubbles; }

void Dispatcher::deliver(FormInstance& form, Object& target, Event& event, const DefaultAction& defaultAction) {
    if (!form.methods().anyMethodFor(event.kind())) {
        // No method of the form sees such an event: only the host's own handling runs.
        if (defaultAction && !event.defaultDisabled() && !EventAccess::defaultDone(event)) {
            EventAccess::setDefaultDone(event);
            defaultAction();
        }
        return;
    }
    EventAccess::setTarget(event, &target);
    deliveries_.push_back({&event, &defaultAction});
    PopOnExit<std::vector<Delivery>> popDelivery{deliveries_};

    Object& formObject = form.root();
    if (&target != &formObject) {
        if (const EventMethod* preFilter = form.methods().eventMethod(formObject, event)) {
            EventAccess::setPreFilter(event, true);
            runEventMethod(form, formObject, *preFilter, event);
            EventAccess::setPreFilter(event, false);
            if (event.defaultDisabled() || !isOpen(form, target)) return;
        }
    }
    if (&target == &formObject || form.methods().objectsHaveMethodsFor(event.kind())) {
        if (const MethodOwner owner = methodOwner(form, target, event); owner.object != nullptr) {
            runEventMethod(form, *owner.object, *owner.method, event);
            if (!isOpen(form, target)) return;
        }
    }
    if (!event.defaultDisabled() && !EventAccess::defaultDone(event) && defaultAction) {
        EventAccess::setDefaultDone(event);
        defaultAction();
    }
}

void Dispatcher::runDefaultNow(Event& event) {
    for (auto delivery = deliveries_.rbegin(); delivery != deliveries_.rend(); ++delivery) {
        if (delivery->event != &event) continue;
        if (EventAccess::defaultDone(event)) return;
        EventAccess::setDefaultDone(event);
        if (*delivery->defaultAction) (*delivery->defaultAction)();
        return;
    }
}

// The same target and event always lead to the same owner until a method is installed, so
// the walk up the containers is made once and its result kept with the form's methods.
Dispatcher::MethodOwner Dispatcher::methodOwner(FormInstance& form, Object& target, const Event& event) const {
    FormMethods& methods = form.methods();
    if (const MethodOwner* known = methods.knownOwner(target, event.kind())) return *known;
    MethodOwner owner = findMethodOwner(methods, target, event);
    methods.rememberOwner(target, event.kind(), owner);
    return owner;
}

Dispatcher::MethodOwner Dispatcher::findMethodOwner(const FormMethods& methods, Object& target,
                                                    const Event& event) const {
    if (target.is(ObjectClass::form)) {
        if (const EventMethod* method = methods.eventMethod(target, event)) return {&target, method};
        return {};
    }
    const bool bubbles = event.kind() == EventKind::other ? eventBubbles(event.name()) : eventBubbles(event.kind());
    for (Object* object = &target; object != nullptr && !object->is(ObjectClass::form); object = object->parent()) {
        if (const EventMethod* method = methods.eventMethod(*object, event)) return {object, method};
        if (!bubbles) break;
    }
    return {};
}

// A method that replaces itself in the table stays alive until the outermost method ends.
void Dispatcher::runEventMethod(FormInstance& form, Object& owner, const EventMethod& running, Event& event) {
    FrameOnStack frame(frames_, {&form, &owner, &owner}, form.methods());
    EventAccess::setRunning(event, &owner);
    try {
        running(event);
    } catch (const std::exception& failure) {
        reportFailure(owner, event.name(), failure.what());
    }
    EventAccess::setRunning(event, nullptr);
}

bool Dispatcher::callCustom(Object& subject, std::string_view methodName, Arguments& arguments) {
    FormInstance* form = subject.form();
    if (form == nullptr || form->isClosed()) return false;
    const FormMethods::CustomOwner owner = customOwner(*form, subject, methodName);
    if (owner.object == nullptr) return false;
    FrameOnStack frame(frames_, {form, owner.object, &subject}, form->methods());
    try {
        (*owner.method)(arguments);
    } catch (const std::exception& failure) {
        reportFailure(*owner.object, methodName, failure.what());
    }
    return true;
}

// The subject's own method, or where it lacks one its nearest container's; found once.
FormMethods::CustomOwner Dispatcher::customOwner(FormInstance& form, Object& subject, std::string_view methodName) const {
    FormMethods& methods = form.methods();
    if (const FormMethods::CustomOwner* known = methods.knownCustomOwner(subject, methodName)) return *known;
    FormMethods::CustomOwner owner;
    for (Object* candidate = &subject; candidate != nullptr; candidate = candidate->parent()) {
        if (const CustomMethod* method = methods.customMethod(*candidate, methodName)) {
            owner = {candidate, method};
            break;
        }
    }
    methods.rememberCustomOwner(subject, methodName, owner);
    return owner;
}

void Dispatcher::reportFailure(const Object& owner, std::string_view methodName, const char* what) {
    // A method that throws is a fault of the form's program; the event thread goes on.
    host_.msgInfo("method error", owner.name() + "." + std::string(methodName) + ": " + what);
}

}  // namespace host
