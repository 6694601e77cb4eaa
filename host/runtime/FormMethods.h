#pragma once
// The methods a form's program installs: event methods and custom methods per object of the
// form, found by object and method name (method names without regard to letter case).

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

    // The method installed under that name, or nullptr. Shared, so that the caller can keep
    // the method that runs alive even when the method replaces itself in the table.
    std::shared_ptr<const EventMethod> eventMethod(const Object& object, std::string_view eventName) const;
    std::shared_ptr<const CustomMethod> customMethod(const Object& object, std::string_view methodName) const;
    // Whether every run of the object's timer only shows the time (onClockTimer), with no
    // form-level timer method seeing it first.
    bool timerOnlyShowsTheTime(const Object& object) const;

    // The object whose event method handles an event aimed at a target, and that method; an
    // empty owner when none handles it. The dispatcher works an owner out once per target and
    // event name and files it here; installing an event method forgets every owner filed.
    struct MethodOwner {
        Object* object = nullptr;
        std::shared_ptr<const EventMethod> method;
    };
    const MethodOwner* knownOwner(const Object& target, std::string_view eventName) const;
    void rememberOwner(const Object& target, std::string_view eventName, MethodOwner owner);

    // Installing on an object the form does not have is a fault of the program; the opening
    // reports these and refuses the form.
    const std::vector<std::string>& faults() const { return faults_; }

private:
    struct ObjectMethods {
        DynArray<std::shared_ptr<const EventMethod>> events;
        DynArray<std::shared_ptr<const CustomMethod>> custom;
    };
    ObjectMethods* methodsFor(std::string_view objectName, std::string_view methodName);

    FormInstance& form_;
    std::unordered_map<const Object*, ObjectMethods> byObject_;
    std::unordered_map<const Object*, DynArray<MethodOwner>> ownersByTarget_;
    std::vector<std::string> faults_;
    // The timer method each object got from onClockTimer; it counts while it is still the one
    // installed.
    std::unordered_map<const Object*, std::shared_ptr<const EventMethod>> clockTimers_;
};

}  // namespace host
