#pragma once
// Delivery of events to the methods of a form's objects, and the stack of running methods.
//
// An event aimed at an object goes, in this order, to
//   1. the form's method of that name, as the pre-filter (isPreFilter true); when the
//      pre-filter calls disableDefault the event ends there;
//   2. the target's own method or, for the events that bubble, where it has none the
//      nearest container's up to the page (the form is not part of bubbling);
//   3. the host's default handling, unless a method disabled it or ran it by doDefault.
// An event aimed at the form itself goes to the form's method and then the default.
//
// Events that bubble: mouseDown, mouseUp, mouseClick, mouseRightDown, mouseRightUp,
// keyPhysical, action, depart, canArrive, arrive, pushButton. Events that go to their target
// alone: open, close, mouseEnter, mouseExit, setFocus, timer.
//
// Methods may close the form they run on; after every method the dispatcher checks that the
// form is still open and stops delivering when it is not. A closed form's objects are freed
// only when the outermost step that closed it ends (Runtime::Step), so the objects of a
// delivery stay where they are while it runs.

#include <functional>
#include <type_traits>
#include <memory>
#include <string_view>
#include <vector>

#include "host/api/Arguments.h"
#include "host/api/Events.h"
#include "host/runtime/objects/FormMethods.h"

namespace host {

class FormInstance;
class Host;
class Object;

struct MethodFrame {
    FormInstance* form = nullptr;
    Object* self = nullptr;     // the object whose method runs
    Object* subject = nullptr;  // the object the method was called on
};

bool eventBubbles(std::string_view eventName);
bool eventBubbles(EventKind kind);

// The host's own handling of an event, run while the event is delivered: a reference to the
// caller's callable, which lives as long as the delivery does (no copy, so no room is made).
class DefaultHandling {
public:
    DefaultHandling() = default;
    template <class Action, class = std::enable_if_t<!std::is_same_v<std::decay_t<Action>, DefaultHandling>>>
    DefaultHandling(Action&& action)  // NOLINT: made from the caller's lambda where it is passed
        : action_(const_cast<void*>(static_cast<const void*>(&action))),
          run_([](void* callable) { (*static_cast<std::remove_reference_t<Action>*>(callable))(); }) {}

    explicit operator bool() const { return run_ != nullptr; }
    void operator()() const { run_(action_); }

private:
    void* action_ = nullptr;
    void (*run_)(void*) = nullptr;
};

class Dispatcher {
public:
    using DefaultAction = DefaultHandling;

    explicit Dispatcher(Host& host) : host_(host) {}

    void deliver(FormInstance& form, Object& target, Event& event, const DefaultAction& defaultAction = {});
    // Runs the default of an event being delivered now, once; later calls do nothing.
    void runDefaultNow(Event& event);

    // Looks the custom method up on subject, then its containers up to the form. False when
    // none of them has it.
    bool callCustom(Object& subject, std::string_view methodName, Arguments& arguments);

    // The running method; nullptr when no method runs.
    const MethodFrame* currentFrame() const { return frames_.empty() ? nullptr : &frames_.back(); }

private:
    struct Delivery {
        Event* event;
        const DefaultAction* defaultAction;
    };

    using MethodOwner = FormMethods::MethodOwner;
    // The object whose method handles an event aimed at target, and that method.
    MethodOwner methodOwner(FormInstance& form, Object& target, const Event& event) const;
    MethodOwner findMethodOwner(const FormMethods& methods, Object& target, const Event& event) const;
    FormMethods::CustomOwner customOwner(FormInstance& form, Object& subject, std::string_view methodName) const;
    void runEventMethod(FormInstance& form, Object& owner, const EventMethod& method, Event& event);
    void reportFailure(const Object& owner, std::string_view methodName, const char* what);

    Host& host_;
    std::vector<MethodFrame> frames_;
    std::vector<Delivery> deliveries_;
};

}  // namespace host
