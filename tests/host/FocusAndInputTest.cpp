// Focus moves, the pointer's crossings and capture, keys and the actions they become.

#include "host/runtime/input/EventAccess.h"
#include "host/runtime/objects/ObjectAccess.h"
#include "tests/host/RuntimeFixture.h"

namespace host::testing {
namespace {

using nlohmann::json;

// Feeds focus moves, key presses and pointer input to an open form and compares the events its
// methods record with an exact expected sequence. Each test opens a form from one shared layout,
// and most pass a callback that installs event methods writing to a local log or counter. The test
// then drives the runtime and checks the log, the form's focus or the observer's lines. Pointer
// tests place the pointer before pressing, because the button calls carry no position. Events on
// nested objects depend on the layout's parent links, and Tab order depends on the order of its
// entries.
json inputForm() {
    // A child's rect is relative to its parent: #inner at 500,500 inside #outer at 100,100 covers
    // 600 to 1600 across and 600 to 1100 down. #caption covers 200 to 1000 across and 3100 to 3300
    // down, leaving a margin of #push around it. Moving these rects can break the tests that press
    // at fixed points such as {150, 150}.
    return json::array({
        {{"class", "Box"}, {"name", "#outer"}, {"rect", {100, 100, 3000, 1500}}},
        {{"class", "Box"}, {"name", "#inner"}, {"parent", "#outer"}, {"rect", {500, 500, 1000, 500}}},
        {{"class", "Field"}, {"name", "#first"}, {"rect", {100, 2000, 1000, 300}}},
        {{"class", "Field"}, {"name", "#second"}, {"rect", {1500, 2000, 1000, 300}}},
        {{"class", "Field"}, {"name", "#third"}, {"rect", {3000, 2000, 1000, 300}}},
        {{"class", "Button"}, {"name", "#push"}, {"rect", {100, 3000, 1000, 400}}},
        {{"class", "Text"}, {"name", "#caption"}, {"parent", "#push"}, {"rect", {100, 100, 800, 200}}, {"text", "OK"}},
    });
}

class FocusTest : public RuntimeFixture {};

// With no focus yet, the first move has nothing to leave and starts at canArrive. The second asks
// the old object to depart before the new one is asked whether it can be entered, and setFocus
// comes after arrive in both.
TEST_F(FocusTest, MoveToRaisesTheMoveEventsNestedAndInOrder) {
    std::vector<std::string> log;
    FormInstance* form = openForm("f", inputForm(), [&](MethodTable& methods) {
        // The method captures name by value because the loop variable is gone by the time events
        // are raised; the string literal it points to lives on.
        for (const char* name : {"#first", "#second"})
            for (const char* event : {"depart", "canArrive", "arrive", "setFocus"})
                methods.on<Event>(name, event, [&log, name](Event& raised) {
                    std::string line = std::string(name) + "." + raised.name();
                    // Events that are move events carry a destination, which differs from the
                    // receiver on a departure: #first logs "depart to #second". setFocus is not
                    // one here, so its line has no " to " part.
                    if (auto* move = dynamic_cast<MoveEvent*>(&raised)) line += " to " + move->getDestination().name();
                    log.push_back(line);
                });
    });
    ASSERT_TRUE(runtime_->moveTo(*form, object(*form, "#first")));
    // The separator ties each event to the move that raised it, so an event that slips from one
    // move into the other fails the comparison.
    log.push_back("-");
    ASSERT_TRUE(runtime_->moveTo(*form, object(*form, "#second")));
    EXPECT_EQ(log, (std::vector<std::string>{
                       "#first.canArrive to #first", "#first.arrive to #first", "#first.setFocus", "-",
                       "#first.depart to #second", "#second.canArrive to #second", "#second.arrive to #second",
                       "#second.setFocus"}));
    EXPECT_EQ(form->focus(), &object(*form, "#second"));
    EXPECT_EQ(observer_.lines.back(), "focus #second");
}

// A move to the object that already has the focus still returns true, but arrive is not raised
// again, so the count stays at 1 after two calls.
TEST_F(FocusTest, MovingToTheFocusObjectDoesNothing) {
    int arrivals = 0;
    FormInstance* form = openForm("f", inputForm(), [&](MethodTable& methods) {
        methods.onEvent("#first", "arrive", [&](Event&) { ++arrivals; });
    });
    EXPECT_TRUE(runtime_->moveTo(*form, object(*form, "#first")));
    EXPECT_TRUE(runtime_->moveTo(*form, object(*form, "#first")));
    EXPECT_EQ(arrivals, 1);
}

// An error code set in canArrive is the veto: moveTo returns false, arrive is not raised on
// #second and the observer hears of the refusal.
TEST_F(FocusTest, ARefusedArrivalKeepsTheFocusWhereItWas) {
    std::vector<std::string> log;
    FormInstance* form = openForm("f", inputForm(), [&](MethodTable& methods) {
        methods.onEvent("#second", "canArrive", [](Event& event) { event.setErrorCode(cannotArrive); });
        methods.onEvent("#second", "arrive", logging(log, "second"));
    });
    // The focus has to be somewhere first; otherwise the check that it stayed in place would prove
    // nothing.
    ASSERT_TRUE(runtime_->moveTo(*form, object(*form, "#first")));
    EXPECT_FALSE(runtime_->moveTo(*form, object(*form, "#second")));
    EXPECT_EQ(form->focus(), &object(*form, "#first"));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(observer_.lines.back(), "refused #second");
}

// The refusal of #second acts in both directions: Tab from #first lands on #third, and back-tab
// from #third lands on #first. Wrapping also works both ways, between #push and #first.
TEST_F(FocusTest, TabAndBackTabVisitTheObjectsThatTakeTheFocusWrappingAndSkippingRefusals) {
    FormInstance* form = openForm("f", inputForm(), [&](MethodTable& methods) {
        methods.onEvent("#second", "canArrive", [](Event& event) { event.setErrorCode(cannotArrive); });
    });
    // Each step starts from the focus the previous one left, so the rows can't be reordered or
    // removed singly. The first starts with no focus and reaches #first; the Return row shows that
    // Return in a field moves on like Tab.
    struct Step {
        int key;
        bool shift;
        const char* focusAfter;
    };
    // Containment order of the focus takers: #first, #second (refuses), #third, #push.
    const Step steps[] = {
        {VK_Tab, false, "#first"}, {VK_Tab, false, "#third"},  {VK_Return, false, "#push"},
        {VK_Tab, false, "#first"}, {VK_Tab, true, "#push"},    {VK_Tab, true, "#third"},
        {VK_Tab, true, "#first"},
    };
    for (const Step& step : steps) {
        runtime_->keyPress(*form, step.key, "", {.shift = step.shift});
        // The assertion ends the test before the next line could dereference a null focus.
        ASSERT_NE(form->focus(), nullptr);
        EXPECT_EQ(form->focus()->name(), step.focusAfter);
    }
}

// Return is stopped at the form, so #first receives no action and keeps the focus. Tab passes
// through the same method untouched, becomes fieldForward and moves the focus to #second.
TEST_F(FocusTest, AKeyMethodThatDisablesTheDefaultKeepsTheKeyFromBecomingAnAction) {
    std::vector<std::string> log;
    FormInstance* form = openForm("f", inputForm(), [&](MethodTable& methods) {
        methods.on<KeyEvent>("", "keyPhysical", [&](KeyEvent& key) {
            // The form sees a key meant for another object first, as the pre-filter; disabling the
            // default in that pass is what keeps Return from turning into an action.
            if (key.isPreFilter() && key.vCharCode() == VK_Return) key.disableDefault();
        });
        methods.on<ActionEvent>("#first", "action", [&](ActionEvent& action) {
            // An id without a name in that constant group is logged as "?", so an unexpected
            // action shows up as a mismatch in the log.
            log.push_back(constantValueToName("ActionFieldCommands", action.id()).value_or("?"));
        });
    });
    runtime_->moveTo(*form, object(*form, "#first"));
    runtime_->keyPress(*form, VK_Return, "");
    EXPECT_EQ(form->focus()->name(), "#first");
    runtime_->keyPress(*form, VK_Tab, "");
    // One entry for two key presses: had Return also become an action, the log would hold a second
    // line.
    EXPECT_EQ(log, (std::vector<std::string>{"fieldForward"}));
    EXPECT_EQ(form->focus()->name(), "#second");
}

class PointerTest : public RuntimeFixture {};

// Only the borders between the old and new object are crossed. Going from #inner to #first leaves
// #inner and #outer and enters #first, while #Page2, which contains both, hears nothing. The
// target is the object whose border is crossed; the object hit is where the pointer now is, even
// for an exit.
TEST_F(PointerTest, CrossingBordersRaisesExitDeepestFirstAndEnterOutermostFirst) {
    std::vector<std::string> log;
    FormInstance* form = openForm("f", inputForm(), [&](MethodTable& methods) {
        // Installed on the form under the empty name, these two methods see the crossings of the
        // objects inside it, so one log shows the order across all of them.
        methods.on<MouseEvent>("", "mouseEnter", [&](MouseEvent& event) {
            log.push_back("enter " + event.getTarget().name() + " hit " + event.getObjectHit().name());
        });
        methods.on<MouseEvent>("", "mouseExit", [&](MouseEvent& event) {
            log.push_back("exit " + event.getTarget().name() + " hit " + event.getObjectHit().name());
        });
    });
    runtime_->pointerMove(*form, centreOf(object(*form, "#inner")));
    log.push_back("-");
    runtime_->pointerMove(*form, centreOf(object(*form, "#first")));
    log.push_back("-");
    runtime_->pointerMove(*form, {150, 150});  // on #outer, off #inner
    log.push_back("-");
    // Leaving the form exits the page as well, and with no object under the pointer the hit name
    // is empty, which gives the trailing blank in "exit #Page2 hit ".
    runtime_->pointerLeave(*form);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "enter #Page2 hit #inner", "enter #outer hit #inner", "enter #inner hit #inner", "-",
                       "exit #inner hit #first", "exit #outer hit #first", "enter #first hit #first", "-",
                       "exit #first hit #outer", "enter #outer hit #outer", "-",
                       "exit #outer hit ", "exit #Page2 hit "}));
}

// The press captures the pointer: #inner gets mouseUp even when the release is over #first, with
// #first as the object hit. The click needs two things, a release over the pressed object and a
// mouseUp whose default was left enabled; the second and third cases each take one away.
TEST_F(PointerTest, TheUpGoesToTheObjectThatGotTheDownAndClicksOnlyOverIt) {
    struct Case {
        const char* releaseOver;
        bool disableUp;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"#inner", false, {"down #inner", "up #inner hit #inner", "click #inner"}},
        {"#first", false, {"down #inner", "up #inner hit #first"}},
        {"#inner", true, {"down #inner", "up #inner hit #inner"}},
    };
    int formNumber = 0;
    for (const Case& testCase : cases) {
        std::vector<std::string> log;
        FormInstance* form = openForm("p" + std::to_string(++formNumber), inputForm(), [&](MethodTable& methods) {
            methods.on<MouseEvent>("#inner", "mouseDown", [&](MouseEvent& event) {
                log.push_back("down " + event.getTarget().name());
                // The button already counts as held while mouseDown runs.
                EXPECT_TRUE(event.isLeftDown());
            });
            methods.on<MouseEvent>("#inner", "mouseUp", [&](MouseEvent& event) {
                log.push_back("up " + event.getTarget().name() + " hit " + event.getObjectHit().name());
                if (testCase.disableUp) event.disableDefault();
            });
            methods.on<MouseEvent>("#inner", "mouseClick", [&](MouseEvent& event) {
                log.push_back("click " + event.getTarget().name());
            });
        });
        // The object under the pointer at this moment becomes the target of the press.
        runtime_->pointerMove(*form, centreOf(object(*form, "#inner")));
        runtime_->buttonDown(*form, MouseButton::left);
        runtime_->pointerMove(*form, centreOf(object(*form, testCase.releaseOver)));
        runtime_->buttonUp(*form, MouseButton::left);
        EXPECT_EQ(log, testCase.expected) << "release over " << testCase.releaseOver;
    }
}

// Released over an object that lies inside the pressed one and covers only part of it (a
// caption on a button), the release is still a click on the pressed object.
TEST_F(PointerTest, AReleaseOverAnObjectInsideThePressedOneClicksThePressedOne) {
    struct Case {
        const char* what;
        Point pressAt;  // on the pressed object, clear of what lies inside it
        const char* releaseOver;
        std::vector<std::string> expected;
    };
    // {150, 3050} lies on #push, whose corner is at 100,3000, but outside #caption, which starts
    // at 200,3100. The button case has one more event than the box case, since a click on a button
    // also raises pushButton after mouseClick.
    const Case cases[] = {
        {"a box released over the box inside it", {150, 150}, "#inner",
         {"mouseDown #outer", "mouseUp #outer hit #inner", "mouseClick #outer hit #inner"}},
        {"a button released over its caption", {150, 3050}, "#caption",
         {"mouseDown #push", "mouseUp #push hit #caption", "mouseClick #push hit #caption", "pushButton #push"}},
    };
    int formNumber = 0;
    for (const Case& testCase : cases) {
        std::vector<std::string> log;
        FormInstance* form = openForm("c" + std::to_string(++formNumber), inputForm(), [&](MethodTable& methods) {
            // The inner objects get no methods here; they appear in the log solely as the object
            // hit, so the lines show which outer object received the event.
            for (const char* name : {"#outer", "#push"}) {
                for (const char* event : {"mouseDown", "mouseUp", "mouseClick"})
                    methods.on<MouseEvent>(name, event, [&log](MouseEvent& raised) {
                        std::string line = raised.name() + " " + raised.getTarget().name();
                        if (raised.name() != "mouseDown") line += " hit " + raised.getObjectHit().name();
                        log.push_back(line);
                    });
            }
            methods.onEvent("#push", "pushButton", [&log](Event&) { log.push_back("pushButton #push"); });
        });
        runtime_->pointerMove(*form, testCase.pressAt);
        runtime_->buttonDown(*form, MouseButton::left);
        runtime_->pointerMove(*form, centreOf(object(*form, testCase.releaseOver)));
        runtime_->buttonUp(*form, MouseButton::left);
        EXPECT_EQ(log, testCase.expected) << testCase.what;
    }
}

// A press and its release make a click only when no key was pressed on the form in between;
// the release itself still reaches the pressed object.
TEST_F(PointerTest, AKeyPressedDuringAPressCancelsItsClick) {
    struct Case {
        const char* input;  // d: left down, u: left up, k: a key
        std::vector<std::string> expected;
    };
    // The position of k decides. Between d and u it removes the click but not the mouseUp, and a
    // second k changes nothing more; before d or after u it has no effect.
    const Case cases[] = {
        {"du", {"inner.mouseDown", "inner.mouseUp", "inner.mouseClick"}},
        {"dku", {"inner.mouseDown", "key", "inner.mouseUp"}},
        {"dkku", {"inner.mouseDown", "key", "key", "inner.mouseUp"}},
        {"kdu", {"key", "inner.mouseDown", "inner.mouseUp", "inner.mouseClick"}},
        // The cancellation ends with its press.
        {"dkudu", {"inner.mouseDown", "key", "inner.mouseUp", "inner.mouseDown", "inner.mouseUp", "inner.mouseClick"}},
        {"duk", {"inner.mouseDown", "inner.mouseUp", "inner.mouseClick", "key"}},
    };
    int formNumber = 0;
    for (const Case& testCase : cases) {
        std::vector<std::string> log;
        FormInstance* form = openForm("k" + std::to_string(++formNumber), inputForm(), [&](MethodTable& methods) {
            for (const char* event : {"mouseDown", "mouseUp", "mouseClick"})
                methods.onEvent("#inner", event, logging(log, "inner"));
            methods.onEvent("", "keyPhysical", [&log](Event&) { log.push_back("key"); });
        });
        runtime_->pointerMove(*form, centreOf(object(*form, "#inner")));
        // The pointer stays over #inner for the whole script, so a missing click can come from the
        // key alone and not from a release elsewhere.
        for (const char* step = testCase.input; *step != '\0'; ++step) {
            if (*step == 'd') runtime_->buttonDown(*form, MouseButton::left);
            if (*step == 'u') runtime_->buttonUp(*form, MouseButton::left);
            if (*step == 'k') runtime_->keyPress(*form, VK_Space, " ");
        }
        EXPECT_EQ(log, testCase.expected) << testCase.input;
    }
}

// A press of a button that the host still takes for held (its release was lost) first ends
// the earlier press as a release off the form: its object hears mouseUp with no object hit
// and no click, so that every press meets its release.
TEST_F(PointerTest, APressWhoseReleaseWasLostEndsBeforeTheNextPress) {
    struct Case {
        const char* name;
        MouseButton button;
        const char* secondPressOn;
        std::vector<std::string> expected;
    };
    // The second press produces two lines: first "up #inner hit " for the press still open, with
    // an empty hit name, then the new down. When the second press is again on #inner, the pointer
    // is over it, yet the forced release still reports no object hit and makes no click. The
    // right-button row differs in its event names and has no click line even for the complete
    // press.
    const Case cases[] = {
        {"left, then elsewhere", MouseButton::left, "#first",
         {"down #inner", "up #inner hit ", "down #first", "up #first hit #first", "click #first"}},
        {"left, then the same object", MouseButton::left, "#inner",
         {"down #inner", "up #inner hit ", "down #inner", "up #inner hit #inner", "click #inner"}},
        {"right, then elsewhere", MouseButton::right, "#first",
         {"rightDown #inner", "rightUp #inner hit ", "rightDown #first", "rightUp #first hit #first"}},
    };
    int formNumber = 0;
    for (const Case& testCase : cases) {
        std::vector<std::string> log;
        FormInstance* form = openForm("lost" + std::to_string(++formNumber), inputForm(), [&](MethodTable& methods) {
            // Releases tell the object under the pointer; the lost one has none.
            auto write = [&log](std::string word) {
                // The word is copied into the method because write has returned long before an
                // event is raised; the log is shared by reference.
                return [&log, word](MouseEvent& event) {
                    std::string line = word + " " + event.getTarget().name();
                    if (word == "up" || word == "rightUp") line += " hit " + event.getObjectHit().name();
                    log.push_back(line);
                };
            };
            for (const char* target : {"#inner", "#first"}) {
                methods.on<MouseEvent>(target, "mouseDown", write("down"));
                methods.on<MouseEvent>(target, "mouseUp", write("up"));
                methods.on<MouseEvent>(target, "mouseClick", write("click"));
                methods.on<MouseEvent>(target, "mouseRightDown", write("rightDown"));
                methods.on<MouseEvent>(target, "mouseRightUp", write("rightUp"));
            }
        });
        runtime_->pointerMove(*form, centreOf(object(*form, "#inner")));
        runtime_->buttonDown(*form, testCase.button);
        runtime_->pointerMove(*form, centreOf(object(*form, testCase.secondPressOn)));
        // No buttonUp came before this, so the runtime still holds the first press open; this call
        // has to close it before starting its own.
        runtime_->buttonDown(*form, testCase.button);
        runtime_->buttonUp(*form, testCase.button);
        // The release that was lost does not come back later.
        runtime_->buttonUp(*form, testCase.button);
        EXPECT_EQ(log, testCase.expected) << testCase.name;
    }
}

// The release over #first still goes to #inner, as with the left button.
TEST_F(PointerTest, RightButtonCapturesWithoutAClick) {
    std::vector<std::string> log;
    FormInstance* form = openForm("f", inputForm(), [&](MethodTable& methods) {
        // mouseClick and mouseDown are installed although none is expected, so that a right press
        // wrongly raising either would show in the log.
        for (const char* event : {"mouseRightDown", "mouseRightUp", "mouseClick", "mouseDown"})
            methods.onEvent("#inner", event, logging(log, "inner"));
    });
    runtime_->pointerMove(*form, centreOf(object(*form, "#inner")));
    runtime_->buttonDown(*form, MouseButton::right);
    runtime_->pointerMove(*form, centreOf(object(*form, "#first")));
    runtime_->buttonUp(*form, MouseButton::right);
    EXPECT_EQ(log, (std::vector<std::string>{"inner.mouseRightDown", "inner.mouseRightUp"}));
}

// A press looks outward from the object hit to one that takes the focus: #caption gives it to
// #push, while #inner finds none and leaves it null. Of the three clicks, the one on the caption
// is the one that raises pushButton.
TEST_F(PointerTest, APressFocusesWhatTakesTheFocusAndAButtonClickPushesIt) {
    std::vector<std::string> log;
    FormInstance* form = openForm("f", inputForm(), [&](MethodTable& methods) {
        methods.onEvent("#push", "pushButton", logging(log, "push"));
    });
    click(*form, object(*form, "#inner"));
    EXPECT_EQ(form->focus(), nullptr) << "a box takes no focus";
    click(*form, object(*form, "#second"));
    EXPECT_EQ(form->focus(), &object(*form, "#second"));
    click(*form, object(*form, "#caption"));
    EXPECT_EQ(form->focus(), &object(*form, "#push")) << "pressing a button's caption presses the button";
    EXPECT_EQ(log, (std::vector<std::string>{"push.pushButton"}));
}

// Typing a, b, c gives "abc" with the cursor at 3. Left moves it to 2, Back deletes the b before
// it, leaving "ac" with the cursor at 1, and Escape changes neither.
TEST_F(PointerTest, TypingGoesIntoTheFocusedField) {
    FormInstance* form = openForm("f", inputForm());
    runtime_->moveTo(*form, object(*form, "#first"));
    // Printable input is passed as text with key code 0; the editing keys below do the reverse, a
    // code with empty text.
    for (const char* character : {"a", "b", "c"}) runtime_->keyPress(*form, 0, character);
    runtime_->keyPress(*form, VK_Left, "");
    runtime_->keyPress(*form, VK_Back, "");
    runtime_->keyPress(*form, VK_Escape, "");
    UIObject field = ObjectAccess::handle(*runtime_, &object(*form, "#first"));
    EXPECT_EQ(field.value().toText(), "ac");
    EXPECT_EQ(field.cursorPos(), 1);
}

}  // namespace
}  // namespace host::testing
