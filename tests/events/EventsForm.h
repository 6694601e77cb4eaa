#pragma once
// A small item form on a headless host with a virtual clock, its group glue calling the
// library's event operations, and a journal of everything the host showed: paint batches,
// notifications, status lines, boxes, beeps, pauses and focus moves.
//
// The form: a push-button box #btnBox_01 holding #ovx001, #ovx002, #ovx005, #ovx004; top tabs
// #ovx501_01..04 in #ovxTabs_01 with "Top N" labels; side tabs #ovx502_01..06 in #ovxTabs_02
// inside #Box45 with "Side N" labels; the fields #listField (shows the default push button
// while it has the focus, as a file list does), #plainField and #hookField (runs test code in
// a method of the form), and #logo, a bitmap that is no item. The form's open initialises each group with its first item on, links
// the top tabs to the side tabs and names #ovx001 the default push button. #hookField's departure
// runs test code too, inside the move that takes the focus from it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/Clock.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Observer.h"
#include "host/runtime/Runtime.h"
#include "library/OvxLib.h"
#include "library/items/Instance.h"
#include "support/StateTables.h"

namespace events_test {

// Every line the host shows, in the order it shows them, as a scripted session prints them.
class JournalObserver final : public host::Observer {
public:
    std::vector<std::string> lines;

    void statusChanged(std::string_view text) override;
    void infoBox(std::string_view title, std::string_view text) override;
    void beeped() override { lines.emplace_back("beep"); }
    void slept(std::int64_t milliseconds) override { lines.push_back("sleep " + std::to_string(milliseconds)); }
    void focusMoved(host::FormInstance&, std::string_view objectName) override;
    void arrivalRefused(host::FormInstance&, std::string_view objectName) override;
    void journal(std::string_view line) override { lines.emplace_back(line); }
};

// The line for an operate notification, as a scripted session prints it.
std::string operateLine(const olva::OvxRecord& record);

// One step of a sequence: the input, then every line the host showed for it and the
// library's state afterwards (EventsForm::state).
struct Step {
    std::string what;
    std::function<void()> input;
    std::vector<std::string> journal;
    std::string state;
};

// The state line for the test form's default #ovx001 and its three groups; "-" for an absent
// entry: stateOf(focus record, pressed item, "shown" or "hidden", active push button, active top
// tab, active side tab).
std::string stateOf(const std::string& focus, const std::string& pressed, const std::string& defaultLook,
                    const std::string& button, const std::string& topTab, const std::string& sideTab);

struct FormSetup {
    bool linkTabs = true;
    bool nameDefault = true;
};

class EventsForm : public ::testing::Test {
protected:
    EventsForm();
    ~EventsForm() override;

    // Opens the form; a test that wants another set-up calls it itself with its own.
    void open(FormSetup setup = {});
    void SetUp() override { open(); }

    // Input as a person gives it.
    void press(std::string_view objectName);           // pointer to the object's centre, left down
    void release();                                    // left up where the pointer is
    void releaseOver(std::string_view objectName);     // pointer to the object first
    void hover(std::string_view objectName);           // pointer to the object's centre
    void hoverNowhere();                               // pointer to empty page space
    void click(std::string_view objectName);
    void rightPress(std::string_view objectName);
    void rightReleaseOver(std::string_view objectName);
    void key(int vCharCode);
    void focus(std::string_view objectName);           // the host moves its focus on its own
    void action(std::string_view objectName, int command);
    void pushButtonEvent(std::string_view objectName);

    // Runs code in a method of the form, as the form's own methods would call the library.
    void inForm(const std::function<void()>& code);

    void runSteps(const std::vector<Step>& steps);

    // Delivers a mouse event to an object as the host would, with the object under the
    // pointer as given (the host's own delivery decides these from the pointer).
    bool deliverMouse(std::string_view method, std::string_view targetName, std::string_view hitName);
    // Calls anyMouse inside a method of the form with an event aimed at target over hit.
    bool callAnyMouse(std::string_view word, std::string_view targetName, std::string_view hitName,
                      bool leftDown = true);

    // The other entries called inside a method of the form with an event aimed at target.
    bool callAnyKey(int vCharCode, std::string_view targetName);
    bool callAnyAction(int command, std::string_view targetName);
    bool callAnyEvent(std::string_view word, std::string_view targetName);
    // errorCode receives the error code the library set on the event.
    bool callAnyMove(std::string_view word, std::string_view destinationName, int* errorCode = nullptr);
    // The form's own moveTo, from one of its methods.
    void formMovesFocusTo(std::string_view objectName);

    // The journal since the last call.
    std::vector<std::string> take();

    // The library's state for the form: "focus=NAME pressed=NAME default=NAME:shown|hidden
    // active=GROUP:NAME,..." with "-" for an absent entry and groups sorted by name.
    std::string state();
    // Writes the library's state directly: the starting point of a sequence.
    void givenFocusRecord(std::optional<std::string> itemName);
    void givenActive(std::string_view groupName, std::optional<std::string> itemName);
    void givenDefaultShown(bool shown);
    void givenNoTabStop(std::string_view objectName);

    std::int16_t formKey() const;
    std::string groupKeyOf(std::string_view groupName) const;
    host::Object& object(std::string_view name) const;
    std::string hostFocus() const;
    // The library's state by the keys of its tables.
    olva::test::StateTables tables() const { return olva::test::StateTables(*lib); }

    host::VirtualClock clock{host::localMilliseconds(2024, 5, 6, 9, 30, 0)};
    JournalObserver observer;
    std::filesystem::path directory;
    std::unique_ptr<host::Runtime> runtime;
    std::unique_ptr<olva::Instance> lib;
    host::FormInstance* form = nullptr;

    // What the form's ovxOperate does beside recording the record; runs inside the notification.
    std::function<void(const olva::OvxRecord&)> onOperate;
    std::function<void()> hookCode;
    // What #hookField's departure runs, inside the move that takes the focus away from it.
    std::function<void()> departHook;

private:
    void pointerTo(std::string_view objectName);
    host::Point pointOn(std::string_view objectName) const;
};

}  // namespace events_test
