// Methods registered by kind and by name: the class of event a method takes is checked against
// the one table of events, when it compiles (tests/compile) and, for a name given at run time,
// when it is installed.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>
#include <ostream>

#include "host/api/FormProgram.h"
#include "host/api/Text.h"
#include "tests/host/RuntimeFixture.h"

namespace host::testing {
namespace {

// Writes down the event methods installed, as object.event.
class RecordingMethods : public MethodTable {
public:
    // One entry per onEvent call, in call order, so a test that compares the whole vector also
    // catches a second or a misplaced registration.
    std::vector<std::string> installed;

    // The handler is dropped, so no method registered here can run. Both names are copied into one
    // string, since a string_view does not keep its characters alive after the call.
    void onEvent(std::string_view objectName, std::string_view eventName, std::function<void(Event&)>) override {
        installed.push_back(std::string(objectName) + "." + std::string(eventName));
    }
    // Custom methods and clock timers leave no entry, so a registration that went to one of them
    // by mistake would show as an empty list.
    void onCustom(std::string_view, std::string_view, std::function<void(Arguments&)>) override {}
    void onClockTimer(std::string_view, std::function<void(Event&)>) override {}
};

struct RegistrationCase {
    const char* name;
    // Kept as a function so that the registration runs inside the test's EXPECT_NO_THROW or
    // EXPECT_THROW and not while the table of cases is built.
    std::function<void(MethodTable&)> registers;
    bool installs;  // false: refused with std::invalid_argument, nothing installed
    // The case as a failing test names it.
    friend void PrintTo(const RegistrationCase& c, std::ostream* os) { *os << c.name; }
};

std::string caseName(const ::testing::TestParamInfo<RegistrationCase>& info) { return info.param.name; }

class RegistrationByNameTest : public ::testing::TestWithParam<RegistrationCase> {};

// Runs each case on a fresh table, so the count comes from that one registration. For a refusal
// the list must stay empty as well: the class has to be checked before onEvent is reached, not
// after the method is already in.
TEST_P(RegistrationByNameTest, TakesOnlyTheClassTheHostDeliversUnderTheName) {
    RecordingMethods methods;
    if (GetParam().installs) {
        EXPECT_NO_THROW(GetParam().registers(methods));
        EXPECT_EQ(methods.installed.size(), 1u);
    } else {
        EXPECT_THROW(GetParam().registers(methods), std::invalid_argument);
        EXPECT_TRUE(methods.installed.empty());
    }
}

// "ownName" stands for a name outside the table of events. The base class Event is taken for it,
// while GenericEvent is refused, because nothing says which derived class such an event would
// have. The handlers are empty because none of them is called.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationByNameTest,
    ::testing::Values(
        RegistrationCase{"MouseMethodForMouseDown",
                         [](MethodTable& m) { m.on<MouseEvent>("#b", "mouseDown", [](MouseEvent&) {}); }, true},
        RegistrationCase{"NameInAnotherCase",
                         [](MethodTable& m) { m.on<MouseEvent>("#b", "MOUSEDOWN", [](MouseEvent&) {}); }, true},
        RegistrationCase{"BaseClassForAnyKind", [](MethodTable& m) { m.on<Event>("#b", "keyPhysical", [](Event&) {}); },
                         true},
        RegistrationCase{"GenericForPushButton",
                         [](MethodTable& m) { m.on<GenericEvent>("#b", "pushButton", [](GenericEvent&) {}); }, true},
        RegistrationCase{"BaseClassForAnOwnName", [](MethodTable& m) { m.on<Event>("#b", "ownName", [](Event&) {}); },
                         true},
        RegistrationCase{"KeyMethodForMouseDown",
                         [](MethodTable& m) { m.on<KeyEvent>("#b", "mouseDown", [](KeyEvent&) {}); }, false},
        RegistrationCase{"MouseMethodForArrive",
                         [](MethodTable& m) { m.on<MouseEvent>("#b", "arrive", [](MouseEvent&) {}); }, false},
        RegistrationCase{"MoveMethodForTimer",
                         [](MethodTable& m) { m.on<MoveEvent>("#b", "timer", [](MoveEvent&) {}); }, false},
        RegistrationCase{"DerivedClassForAnOwnName",
                         [](MethodTable& m) { m.on<GenericEvent>("#b", "ownName", [](GenericEvent&) {}); }, false}),
    caseName);

// A form whose program installs a method of the wrong class is refused, with the method named,
// and the host goes on.
class WrongMethodTest : public RuntimeFixture {};

// Writes the form by hand because the fixture's openForm expects success and would itself fail the
// test when the form is refused.
TEST_F(WrongMethodTest, RefusesTheFormAndNamesTheMethod) {
    // The lambda compiles because the name is an ordinary string here; the mismatch between
    // KeyEvent and mouseDown comes out when the form's program is installed.
    runtime_->provideProgram("module_wrong", [](Host&) {
        return std::make_unique<ProgramOfFunction>([](MethodTable& methods) {
            methods.on<KeyEvent>("#button", "mouseDown", [](KeyEvent& key) { (void)key.vCharCode(); });
        });
    });
    writeForm("wrong", {{"title", "wrong"}, {"module", "module_wrong"}, {"page", {{"width", 6000}, {"height", 4000}}},
                        {"objects", nlohmann::json::array({{{"class", "Button"}, {"name", "#button"},
                                                            {"rect", {100, 100, 1000, 400}}}})}});
    std::string error;
    // The refusal has to come back as a null form with a text in error. An exception that got out
    // of openForm would fail the test.
    EXPECT_EQ(runtime_->openForm("wrong", error), nullptr);
    EXPECT_NE(error.find("the method mouseDown of #button takes a class of event the host does not deliver"),
              std::string::npos)
        << error;
    // Opened on the same runtime as the refused form, so anything that form left half done would
    // show here.
    EXPECT_NE(openForm("right", nlohmann::json::array()), nullptr);
}

// With the kind as a template argument no event name is written by the caller, and the name
// installed comes from the kind. The empty object name leaves nothing before the dot, hence
// ".canArrive".
TEST(RegistrationByKindTest, InstallsUnderTheNameOfTheKind) {
    RecordingMethods methods;
    methods.on<EventKind::mouseRightUp>("#b", [](MouseEvent&) {});
    methods.on<EventKind::canArrive>("", [](Event&) {});
    EXPECT_EQ(methods.installed, (std::vector<std::string>{"#b.mouseRightUp", ".canArrive"}));
}

TEST(EventTableTest, EveryNameFindsItsKindInAnyCaseAndNoOtherNameDoes) {
    // Walks the table itself, so an entry added to it is covered without a change here.
    for (const EventFacts& facts : eventTable) {
        EXPECT_EQ(eventKindOf(facts.name), facts.kind) << facts.name;
        EXPECT_EQ(eventKindOf(upper(facts.name)), facts.kind) << facts.name;
        EXPECT_EQ(eventNameOf(facts.kind), facts.name);
    }
    // Near misses: nothing at all, a beginning shared by several names, one character too many,
    // one too few, and a name of a program's own. A lookup by prefix would fail on "mouse" or
    // "mouseDow".
    for (std::string_view name : {"", "mouse", "mouseDownX", "mouseDow", "ownName"})
        EXPECT_EQ(eventKindOf(name), EventKind::other) << name;
    EXPECT_EQ(eventNameOf(EventKind::other), "");
}

}  // namespace
}  // namespace host::testing
