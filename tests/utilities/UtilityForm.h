#pragma once
// A form on a headless host with a virtual clock, holding what the utilities work on: the
// calendar text #calendar, the clock face #face (a 480 by 480 twip bitmap with the lines
// #minuteHand and #hourHand), a face #textFace whose first child is a text, a face
// #oneHandFace whose second child is a text, and the picture
// strips #strip (four 32 by 32 frames side by side) and #tallStrip (the same, one above the
// other). Each object has a custom method that calls the utility as a form's method would,
// so that the library sees the object as self and subject:
//   #calendar.ovxCalendar(function, calendarRecord); setHands() on each face, whose timer sets
//   the hands again; animate(frames, direction) on each strip, 10 ms a frame.
// A second form, "Other", opens on the same library instance; both forms have the form-level
// methods storeValue(name, value) and readValue(name, var value).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/api/Arguments.h"
#include "host/runtime/Clock.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/Observer.h"
#include "host/runtime/Runtime.h"
#include "library/OvxLib.h"
#include "library/items/Instance.h"
#include "support/ScratchDirectory.h"

namespace utilities_test {

// Writes down every pause, after a note that the test makes of the moment it began (the host
// tells of a pause once the clock has moved on by it).
class PauseObserver final : public host::Observer {
public:
    std::function<std::string(std::int64_t pause)> describeMoment;
    std::vector<std::string> pauses;

    void slept(std::int64_t milliseconds) override {
        pauses.push_back((describeMoment ? describeMoment(milliseconds) : std::string()) + " sleep " +
                         std::to_string(milliseconds));
    }
};

class UtilityForm : public ::testing::Test {
protected:
    UtilityForm();
    ~UtilityForm() override;

    void SetUp() override;

    // Sets the virtual clock to a local date and time.
    void setClock(int year, int month, int day, int hour, int minute, int second);
    std::int64_t clockTime() { return clock.now(); }

    // Calls objectName's custom method on form, as the form's own code would.
    void call(host::FormInstance& onForm, std::string_view objectName, std::string_view method, host::Arguments arguments = {});
    void call(std::string_view objectName, std::string_view method, host::Arguments arguments = {}) {
        call(*form, objectName, method, std::move(arguments));
    }
    void drawCalendar(std::string_view function, const olva::CalendarRecord& calendarData) {
        call("#calendar", "ovxCalendar", {std::string(function), calendarData});
    }

    host::Object& object(std::string_view name) const { return object(*form, name); }
    static host::Object& object(const host::FormInstance& onForm, std::string_view name);

    host::VirtualClock clock{host::localMilliseconds(1994, 5, 18, 9, 30, 0)};
    PauseObserver observer;
    olva::test::ScratchDirectory directory{"utilities"};
    std::unique_ptr<host::Runtime> runtime;
    std::unique_ptr<olva::Instance> lib;
    host::FormInstance* form = nullptr;
    host::FormInstance* otherForm = nullptr;
};

}  // namespace utilities_test
