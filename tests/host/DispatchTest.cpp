// Delivery of events: pre-filter, bubbling, disabled and early defaults, custom methods.

#include <memory>

#include "host/runtime/input/Dispatcher.h"
#include "host/runtime/objects/ObjectAccess.h"
#include "tests/host/RuntimeFixture.h"

namespace host::testing {
namespace {

using nlohmann::json;

// These tests open a form made of nested objects, install methods on it, drive it with pointer
// moves, button presses or calls by name, and compare what the methods logged with the expected
// order. The nesting here is what they rely on: a label inside an item inside a group gives an
// event or a call a chain to climb, while the field stands apart and takes the focus as its
// default for a press. Child rectangles count from their parent, so the label's corner lies at
// 200, 200 on the page. Methods are installed while the form opens or later through its method
// table, and the log they write to belongs to the test.
json groupForm() {
    return json::array({
        {{"class", "Box"}, {"name", "#group"}, {"rect", {100, 100, 3000, 1500}}},
        {{"class", "Bitmap"}, {"name", "#item1"}, {"parent", "#group"}, {"rect", {0, 0, 1000, 500}}, {"tabStop", true}},
        {{"class", "Text"}, {"name", "#label1"}, {"parent", "#item1"}, {"rect", {100, 100, 800, 300}}, {"text", "one"}},
        {{"class", "Bitmap"}, {"name", "#item2"}, {"parent", "#group"}, {"rect", {1200, 0, 1000, 500}}, {"tabStop", true}},
        {{"class", "Field"}, {"name", "#field"}, {"rect", {100, 2000, 2000, 400}}},
        {{"class", "Button"}, {"name", "#button"}, {"rect", {3500, 2000, 1000, 400}}},
    });
}

class DispatchTest : public RuntimeFixture {};

TEST_F(DispatchTest, PreFilterRunsBeforeTheTargetsOwnMethod) {
    std::vector<std::string> log;
    FormInstance* form = openForm("f", groupForm(), [&](MethodTable& methods) {
        methods.onEvent("", "mouseDown", logging(log, "form"));
        methods.onEvent("#item1", "mouseDown", logging(log, "item1"));
    });
    runtime_->pointerMove(*form, centreOf(object(*form, "#item2")));  // off the label
    // The item starts at 100, 100 on the page and its label at 200, 200, so 150, 150 hits the item
    // itself. The item's centre would hit the label instead.
    runtime_->pointerMove(*form, {100 + 50, 100 + 50});
    runtime_->buttonDown(*form, MouseButton::left);
    EXPECT_EQ(log, (std::vector<std::string>{"form.mouseDown pre", "item1.mouseDown"}));
}

TEST_F(DispatchTest, EventsBubbleToTheNearestContainerWithAMethodButNotToTheForm) {
    struct Case {
        const char* methodOn;
        const char* expectedOwner;
    };
    for (Case testCase : {Case{"#item1", "#item1"}, Case{"#group", "#group"}}) {
        // Sets the fixture up again so that the second case does not meet the first one's form.
        // The form's name drops the '#' of the object: "fitem1", then "fgroup".
        RuntimeFixture::SetUp();
        std::string owner;
        // Starts as true, so the check for false below also fails when the method never ran.
        bool targetSelf = true;
        FormInstance* form = openForm(std::string("f") + (testCase.methodOn + 1), groupForm(), [&](MethodTable& methods) {
            methods.on<MouseEvent>(testCase.methodOn, "mouseDown", [&](MouseEvent& event) {
                owner = runtime_->self().name();
                targetSelf = event.isTargetSelf();
                EXPECT_EQ(event.getTarget().name(), "#label1");
            });
        });
        runtime_->pointerMove(*form, centreOf(object(*form, "#label1")));
        runtime_->buttonDown(*form, MouseButton::left);
        EXPECT_EQ(owner, testCase.expectedOwner);
        EXPECT_FALSE(targetSelf) << "the label is the target, not the method's object";
    }
}

// The owner of an event is remembered per target; a method installed later must still be
// found, whether the earlier delivery found a farther owner or none at all.
TEST_F(DispatchTest, AMethodInstalledAfterADeliveryHandlesTheNextOne) {
    std::vector<std::string> log;
    // With no method installed, the first press finds no owner at all. The group's method then
    // gives the second press a far owner, and the item's gives the third a nearer one.
    FormInstance* form = openForm("f", groupForm(), [&](MethodTable&) {});
    runtime_->pointerMove(*form, centreOf(object(*form, "#label1")));
    runtime_->buttonDown(*form, MouseButton::left);
    runtime_->buttonUp(*form, MouseButton::left);
    EXPECT_TRUE(log.empty());

    form->methods().onEvent("#group", "mouseDown", logging(log, "group"));
    runtime_->buttonDown(*form, MouseButton::left);
    runtime_->buttonUp(*form, MouseButton::left);
    // Written in capitals on purpose: the event's name must match without regard to case, while
    // the log still shows the event's own spelling.
    form->methods().onEvent("#item1", "MOUSEDOWN", logging(log, "item1"));
    runtime_->buttonDown(*form, MouseButton::left);
    runtime_->buttonUp(*form, MouseButton::left);
    EXPECT_EQ(log, (std::vector<std::string>{"group.mouseDown", "item1.mouseDown"}));
}

TEST_F(DispatchTest, EventsThatDoNotBubbleReachOnlyTheirTarget) {
    std::vector<std::string> log;
    FormInstance* form = openForm("f", groupForm(), [&](MethodTable& methods) {
        methods.onEvent("#group", "mouseEnter", logging(log, "group"));
        methods.onEvent("#group", "setFocus", logging(log, "group"));
    });
    // This one move enters the group, the item and the label. If the enters of the inner two
    // bubbled, the group would log three lines instead of one; the focus given to the item next
    // would add a setFocus line in the same way.
    runtime_->pointerMove(*form, centreOf(object(*form, "#label1")));
    runtime_->moveTo(*form, object(*form, "#item1"));
    EXPECT_EQ(log, (std::vector<std::string>{"group.mouseEnter"})) << "only the group's own enter";
}

TEST_F(DispatchTest, DisableDefaultInThePreFilterEndsTheEvent) {
    std::vector<std::string> log;
    FormInstance* form = openForm("f", groupForm(), [&](MethodTable& methods) {
        methods.onEvent("", "mouseDown", [&](Event& event) {
            if (event.isPreFilter()) event.disableDefault();
        });
        methods.onEvent("#field", "mouseDown", logging(log, "field"));
    });
    runtime_->pointerMove(*form, centreOf(object(*form, "#field")));
    // A press on the field would normally give it the focus, so a null focus afterwards shows that
    // the default was skipped.
    runtime_->buttonDown(*form, MouseButton::left);
    EXPECT_TRUE(log.empty()) << "the target's method must not run";
    EXPECT_EQ(form->focus(), nullptr) << "the default (focus to the field) must not run";
}

TEST_F(DispatchTest, DisableDefaultInTheTargetSkipsOnlyTheDefault) {
    std::vector<std::string> log;
    FormInstance* form = openForm("f", groupForm(), [&](MethodTable& methods) {
        methods.onEvent("#field", "mouseDown", [&](Event& event) {
            log.push_back("field");
            event.disableDefault();
        });
    });
    runtime_->pointerMove(*form, centreOf(object(*form, "#field")));
    runtime_->buttonDown(*form, MouseButton::left);
    EXPECT_EQ(log, (std::vector<std::string>{"field"}));
    EXPECT_EQ(form->focus(), nullptr);
}

TEST_F(DispatchTest, DoDefaultRunsTheDefaultAtThatPointAndOnlyOnce) {
    std::vector<std::string> log;
    FormInstance* form = nullptr;
    form = openForm("f", groupForm(), [&](MethodTable& methods) {
        methods.onEvent("#field", "mouseDown", [&](Event& event) {
            log.push_back(form->focus() == nullptr ? "before: no focus" : "before: focus");
            // The default runs inside this call: the field's arrive method logs its line between
            // "before" and "after", and the focus is already on the field when the call returns.
            // Neither the second call nor the end of the method may add another arrive.
            event.doDefault();
            log.push_back(form->focus() != nullptr ? "after: " + form->focus()->name() : "after: no focus");
            event.doDefault();
        });
        methods.onEvent("#field", "arrive", logging(log, "field"));
    });
    runtime_->pointerMove(*form, centreOf(object(*form, "#field")));
    runtime_->buttonDown(*form, MouseButton::left);
    EXPECT_EQ(log, (std::vector<std::string>{"before: no focus", "field.arrive", "after: #field"}));
}

TEST_F(DispatchTest, CustomMethodsClimbTheContainersToTheFormWithSelfAndSubject) {
    std::string self;
    std::string subject;
    std::string formTitle;
    int received = 0;
    FormInstance* form = openForm("f", groupForm(), [&](MethodTable& methods) {
        methods.onCustom("", "ovxOperate", [&](Arguments& arguments) {
            // Self is the object whose method runs, here the form, while the subject stays the
            // object the call was made on. The form's title is "f", but its object name is
            // "#Form1".
            self = runtime_->self().name();
            subject = runtime_->subject().name();
            formTitle = runtime_->currentForm().getTitle();
            received = argument<int>(arguments, 0);
            argument<int>(arguments, 0) = 99;
        });
    });
    UIObject group = ObjectAccess::handle(*runtime_, &object(*form, "#group"));
    int value = 7;
    // The reference wrapper lets the method write to the caller's variable: it reads 7 and leaves
    // 99 behind.
    Arguments arguments{std::ref(value)};
    EXPECT_TRUE(group.call("OVXOPERATE", arguments)) << "method names compare without regard to case";
    EXPECT_EQ(self, "#Form1");
    EXPECT_EQ(subject, "#group");
    EXPECT_EQ(formTitle, "f");
    EXPECT_EQ(received, 7);
    EXPECT_EQ(value, 99) << "a var argument comes back";
    EXPECT_FALSE(group.call("noSuchMethod"));
    EXPECT_FALSE(runtime_->self().isAttached()) << "no method runs any more";
}

// The owner of a call is remembered per subject and name; a nearer method installed later,
// or a call from another subject, must not get the one remembered.
TEST_F(DispatchTest, ACustomMethodInstalledAfterACallTakesTheNextOne) {
    std::vector<std::string> log;
    FormInstance* form = openForm("f", groupForm(), [&](MethodTable& methods) {
        methods.onCustom("", "ovxOperate", [&](Arguments&) { log.push_back("form"); });
        methods.onCustom("#item2", "ovxOperate", [&](Arguments&) { log.push_back("item2"); });
    });
    UIObject item1 = ObjectAccess::handle(*runtime_, &object(*form, "#item1"));
    UIObject item2 = ObjectAccess::handle(*runtime_, &object(*form, "#item2"));
    // These three calls come before the group has a method. The first item climbs to the form, the
    // second finds its own method, and the first must reach the form again and not the second
    // item's method.
    EXPECT_TRUE(item1.call("ovxOperate"));
    EXPECT_TRUE(item2.call("ovxOperate"));
    EXPECT_TRUE(item1.call("ovxOperate"));
    form->methods().onCustom("#group", "OVXOPERATE", [&](Arguments&) { log.push_back("group"); });
    EXPECT_TRUE(item1.call("ovxOperate"));
    EXPECT_TRUE(item1.call("OvxOperate"));
    EXPECT_TRUE(item2.call("ovxOperate"));
    EXPECT_EQ(log, (std::vector<std::string>{"form", "item2", "form", "group", "group", "item2"}));
}

// With a pre-filter and one object's method of a kind, each sees the events meant for it.
TEST_F(DispatchTest, AnObjectsMethodBesideThePreFilterStillRuns) {
    std::vector<std::string> log;
    FormInstance* form = openForm("f", groupForm(), [&](MethodTable& methods) {
        methods.onEvent("", "mouseEnter", logging(log, "form"));
    });
    runtime_->pointerMove(*form, centreOf(object(*form, "#item2")));
    // Installed after three enters have already gone to the pre-filter alone, so the runtime must
    // notice that the event now has an object's method too.
    form->methods().onEvent("#item1", "mouseEnter", logging(log, "item1"));
    runtime_->pointerMove(*form, centreOf(object(*form, "#label1")));
    // In: the page, the group and #item2; then #item1 and its label.
    const std::string pre = "form.mouseEnter pre";
    // Five enters pass the pre-filter: three on the first move and two on the second, as the page
    // and the group are already entered. The item's method logs once, because the label's enter
    // does not bubble to it.
    EXPECT_EQ(log, (std::vector<std::string>{pre, pre, pre, pre, "item1.mouseEnter", pre}));
}

TEST_F(DispatchTest, AMethodThatClosesItsFormEndsTheEventSafely) {
    std::vector<std::string> log;
    FormInstance* form = openForm("f", groupForm(), [&](MethodTable& methods) {
        methods.onEvent("#field", "mouseDown", [&](Event& event) {
            Form self(*runtime_);
            ASSERT_TRUE(self.attach());
            UIObject field(*runtime_);
            ASSERT_TRUE(field.attach("#field"));
            self.close();
            // Both the handle attached by name and the event's target must report that their
            // object is gone, although the method that holds them is still running.
            log.push_back(field.isAttached() ? "field still reachable" : "field gone");
            log.push_back(event.getTarget().isAttached() ? "target still reachable" : "target gone");
        });
        methods.onEvent("#field", "mouseUp", logging(log, "field"));
    });
    runtime_->pointerMove(*form, centreOf(object(*form, "#field")));
    // The form is closed during this call, so the form pointer must not be used after it.
    runtime_->buttonDown(*form, MouseButton::left);
    EXPECT_EQ(log, (std::vector<std::string>{"field gone", "target gone"}));
    EXPECT_TRUE(runtime_->openForms().empty());
}

// What a method holds must outlive the method's own replacement: the replaced method runs on
// to its end, nested methods included, and is let go once no method runs. The method alone
// holds a Lifetime, which says when the method is destroyed.
class Lifetime {
public:
    // Keeps a reference to the flag, so the flag must outlive the method that holds this object.
    explicit Lifetime(bool& gone) : gone_(gone) {}
    // Without copies there is one destruction per object, and the flag cannot turn true because
    // some temporary copy went away.
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { gone_ = true; }

private:
    bool& gone_;
};

TEST_F(DispatchTest, AMethodThatReplacesItselfRunsToItsEndAndTheNewOneTakesTheNextEvent) {
    struct Case {
        const char* name;
        const char* objectName;  // "" for the form's pre-filter
    };
    for (Case testCase : {Case{"target", "#item1"}, Case{"pre-filter", ""}}) {
        SCOPED_TRACE(testCase.name);
        RuntimeFixture::SetUp();
        std::vector<std::string> log;
        bool firstGone = false;
        bool aliveAfterReplacing = false;
        FormInstance* form = openForm("f", groupForm(), [](MethodTable&) {});
        FormMethods& methods = form->methods();
        // Gives the second item a method to run, so that moving the focus there from inside the
        // press is a real nested method run.
        methods.onEvent("#item2", "arrive", [](Event&) {});
        const std::string objectName = testCase.objectName;
        // The shared pointer keeps the lambda copyable although a Lifetime is not. The flag turns
        // true only when the last copy of the lambda is destroyed.
        methods.onEvent(objectName, "mouseDown",
                        [&, held = std::make_shared<Lifetime>(firstGone)](Event&) {
                            methods.onEvent(objectName, "mouseDown", logging(log, "second"));
                            // A nested method run ends while the replaced one still runs.
                            runtime_->moveTo(*form, object(*form, "#item2"));
                            // Read after the nested run has ended: letting replaced methods go at
                            // the end of any run, and not of the outermost, would destroy this
                            // lambda while it still uses its captures.
                            aliveAfterReplacing = !firstGone;
                            log.push_back("first");
                        });
        // The item's centre lies on its label, so in the first case the press reaches the item's
        // method by bubbling.
        runtime_->pointerMove(*form, centreOf(object(*form, "#item1")));
        runtime_->buttonDown(*form, MouseButton::left);
        runtime_->buttonUp(*form, MouseButton::left);
        EXPECT_TRUE(aliveAfterReplacing);
        EXPECT_TRUE(firstGone) << "the replaced method is let go when no method runs";
        runtime_->buttonDown(*form, MouseButton::left);
        // An empty object name means the form's pre-filter, whose log lines end in " pre".
        EXPECT_EQ(log, (std::vector<std::string>{"first", testCase.objectName[0] ? "second.mouseDown"
                                                                                 : "second.mouseDown pre"}));
    }
}

TEST_F(DispatchTest, ACustomMethodThatReplacesItselfRunsToItsEnd) {
    bool firstGone = false;
    bool aliveAfterReplacing = false;
    int calls = 0;
    FormInstance* form = openForm("f", groupForm(), [](MethodTable&) {});
    FormMethods& methods = form->methods();
    methods.onCustom("#group", "ovxOperate", [&, held = std::make_shared<Lifetime>(firstGone)](Arguments&) {
        // The counter belongs to the test and is captured by reference, so the new method can
        // still use it once the old one is destroyed.
        methods.onCustom("#group", "ovxOperate", [&](Arguments&) { calls += 10; });
        aliveAfterReplacing = !firstGone;
        ++calls;
    });
    // The item has no method of this name, so both calls climb to the group, and the owner found
    // by the first could be remembered for the second.
    UIObject item = ObjectAccess::handle(*runtime_, &object(*form, "#item1"));
    EXPECT_TRUE(item.call("ovxOperate"));
    EXPECT_TRUE(aliveAfterReplacing);
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(item.call("ovxOperate")) << "the owner found before the replacement is not kept";
    // The first method adds 1 and its replacement 10. Running the old method twice would give 2.
    EXPECT_EQ(calls, 11);
}

TEST_F(DispatchTest, AThrowingMethodIsReportedAndTheHostGoesOn) {
    FormInstance* form = openForm("f", groupForm(), [&](MethodTable& methods) {
        methods.onEvent("#field", "mouseDown", [](Event&) { throw std::runtime_error("broken"); });
    });
    runtime_->pointerMove(*form, centreOf(object(*form, "#field")));
    runtime_->buttonDown(*form, MouseButton::left);
    // The order matters: the report comes before the focus line, so the default ran after the
    // exception had been caught.
    EXPECT_EQ(observer_.lines, (std::vector<std::string>{"open f", "info method error | #field.mouseDown: broken",
                                                         "focus #field"}))
        << "the failure is reported and the default, not disabled, still runs";
    EXPECT_EQ(runtime_->self().name(), "") << "the method stack unwound";
}

}  // namespace
}  // namespace host::testing
