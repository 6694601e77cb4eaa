#pragma once
// The methods a form's program installs: event methods and custom methods per object of the
// form, found by object and method name (method names without regard to letter case). Event
// methods are filed by the event's kind, which each event carries, so that a delivery finds
// its method without reading a name.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/api/Arguments.h"
#include "host/api/DynArray.h"
#include "host/api/FormProgram.h"

namespace host {

class FormInstance;
class Object;

using EventMethod = std::function<void(Event&)>;
using CustomMethod = std::function<void(Arguments&)>;

class FormMethods final : public MethodTable {
public:
    explicit FormMethods(FormInstance& form) : form_(form) {}

    void onEvent(std::string_view objectName, std::string_view eventName, EventMethod method) override;
    void onCustom(std::string_view objectName, std::string_view methodName, CustomMethod method) override;
    void onClockTimer(std::string_view objectName, EventMethod method) override;

    // The method installed for the event on the object, or nullptr. It stays alive while it
    // runs, even when it replaces itself in the table (see releaseReplacedMethods).
    const EventMethod* eventMethod(const Object& object, const Event& event) const;
    const EventMethod* eventMethod(const Object& object, std::string_view eventName) const;
    const CustomMethod* customMethod(const Object& object, std::string_view methodName) const;
    // Whether any object of the form has a method for events of the kind (always, for other).
    bool anyMethodFor(EventKind kind) const {
        return kind == EventKind::other || methodsOfKind_[static_cast<std::size_t>(kind)] > 0;
    }
    // Whether an object other than the form has a method for events of the kind (always, for
    // other): when none has, an event aimed at an object reaches only the form's pre-filter.
    bool objectsHaveMethodsFor(EventKind kind) const {
        if (kind == EventKind::other) return true;
        const std::size_t index = static_cast<std::size_t>(kind);
        const bool formHasOne = formMethods_ != nullptr && formMethods_->events[index] != nullptr;
        return methodsOfKind_[index] > (formHasOne ? 1u : 0u);
    }
    // Whether every run of the object's timer only shows the time (onClockTimer), with no
    // form-level timer method seeing it first.
    bool timerOnlyShowsTheTime(const Object& object) const;

    // The object whose method handles an event or a call aimed at a target, and that method;
    // an empty owner when none handles it. The dispatcher works an owner out once per target
    // and event kind (or method name) and files it here; installing a method forgets every
    // owner filed. A filed owner stays where it is until then, and the last target asked for
    // is kept at hand: the events of one click mostly aim at the same object.
    template <class Method>
    struct Owner {
        Object* object = nullptr;
        const Method* method = nullptr;  // alive while the owner stays filed
    };
    using MethodOwner = Owner<EventMethod>;
    using CustomOwner = Owner<CustomMethod>;
    const MethodOwner* knownOwner(const Object& target, EventKind kind) const;
    void rememberOwner(const Object& target, EventKind kind, MethodOwner owner);
    const CustomOwner* knownCustomOwner(const Object& subject, std::string_view methodName) const;
    void rememberCustomOwner(const Object& subject, std::string_view methodName, CustomOwner owner);

    // Installing on an object the form does not have is a fault of the program; the opening
    // reports these and refuses the form.
    const std::vector<std::string>& faults() const { return faults_; }

    // A method replaced while it may be running is kept until no method runs: the dispatcher
    // runs the table's methods by reference, without a share of each.
    void releaseReplacedMethods() { replaced_.clear(); }

private:
    using EventMethodSlot = std::shared_ptr<const EventMethod>;
    struct ObjectMethods {
        std::array<EventMethodSlot, eventKindCount> events;  // by kind
        DynArray<EventMethodSlot> otherEvents;                // names the host raises no event under
        DynArray<std::shared_ptr<const CustomMethod>> custom;
    };
    struct KnownOwners {
        std::array<bool, eventKindCount> known{};
        std::array<MethodOwner, eventKindCount> owners;
        DynArray<CustomOwner> custom;
    };
    ObjectMethods* methodsFor(std::string_view objectName, std::string_view methodName);
    const ObjectMethods* methodsOf(const Object& object) const;
    void forgetOwners();
    KnownOwners* knownOwnersOf(const Object& target) const;
    const EventMethodSlot* eventSlot(const Object& object, std::string_view eventName) const;
    template <class Slot>
    void replace(Slot& slot, Slot method);

    FormInstance& form_;
    std::unordered_map<const Object*, ObjectMethods> byObject_;
    const ObjectMethods* formMethods_ = nullptr;  // the form's own, where it has any
    std::unordered_map<const Object*, KnownOwners> ownersByTarget_;
    mutable const Object* lastTarget_ = nullptr;
    mutable KnownOwners* lastOwners_ = nullptr;
    // The last custom owner asked for, by the method's name as the caller wrote it: a form
    // calls the same method (ovxOperate) again and again.
    mutable const Object* lastCustomSubject_ = nullptr;
    mutable std::string lastCustomName_;
    mutable const CustomOwner* lastCustomOwner_ = nullptr;
    std::vector<std::shared_ptr<const void>> replaced_;
    std::array<std::size_t, eventKindCount> methodsOfKind_{};
    std::vector<std::string> faults_;
    // The timer method each object got from onClockTimer; it counts while it is still the one
    // installed.
    std::unordered_map<const Object*, std::shared_ptr<const EventMethod>> clockTimers_;
};

}  // namespace host
