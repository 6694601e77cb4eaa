#include "library/events/MouseHandling.h"

#include "host/api/Text.h"
#include "library/events/FocusLooks.h"
#include "library/events/KeyboardHandling.h"
#include "library/events/PressHandling.h"
#include "library/groups/Notification.h"
#include "library/items/ItemNames.h"
#include "library/items/Painting.h"

// The mouse half of the item state machine. A left press shows the pressed look and takes the
// focus; the release over the item operates it, elsewhere it puts the item back as it was.
// Steps that call moveTo or notify the form can re-enter the library; the records they hold
// stay where they are, and what the tables name is read from the form's record afresh.

namespace olva {

namespace {

enum class MouseWord { down, up, click, rightDown, rightUp, enter, exit, other };

struct KnownWord {
    std::string_view text;  // lower case, as the event word is compared
    MouseWord word;
};

constexpr KnownWord knownWords[] = {
    {"down", MouseWord::down},         {"up", MouseWord::up},     {"click", MouseWord::click},
    {"rightdown", MouseWord::rightDown}, {"rightup", MouseWord::rightUp}, {"enter", MouseWord::enter},
    {"exit", MouseWord::exit},
};

const KnownWord* knownWordOf(std::string_view eventType) {
    for (const KnownWord& known : knownWords)
        if (host::equalsNoCase(known.text, eventType)) return &known;
    return nullptr;
}

// One mouse event: its working record and the records of its form, item and hit object.
struct MouseStep {
    OvxEvent info;
    FormRecord& form;
    ObjectRecord* target = nullptr;
    ObjectRecord* hit = nullptr;
};

// Turns a press on an item's label into a press on the item; any bitmap counts as an item.
bool correctMouse(MouseStep& step) {
    if (step.target == nullptr) return false;
    if (!step.target->isBitmap) {
        ObjectRecord* container = step.target->container;
        if (container == nullptr || !container->isBitmap) return false;
        step.target = container;
        step.info.target = container->handle;
    }
    if (step.hit != nullptr && !step.hit->isBitmap) {
        ObjectRecord* container = step.hit->container;
        if (container != nullptr && container->isBitmap) {
            step.hit = container;
            step.info.objectHit = container->handle;
        }
    }
    return true;
}

// A press on a push button hides the form's default push button, shown or not.
void resetDefaultOvx(Instance& lib, MouseStep& step) {
    if (ObjectRecord* defaultButton = step.form.defaultButton) batch(lib, *defaultButton, lookOf(false, false));
    step.form.defaultShown = false;
}

bool mausDown(Instance& lib, MouseStep& step) {
    if (!step.target->reading.latches) resetDefaultOvx(lib, step);
    pressItem(lib, step.form, *step.info.group, *step.target);
    setAllBmps(lib);
    return true;
}

// Release over the item: a tab latches on, a push button becomes its group's active item, and
// the form hears of it.
void operateOvxItem(Instance& lib, MouseStep& step, ObjectRecord& pressed) {
    ObjectRecord& group = *step.info.group;
    if (step.target->reading.latches && group.active != nullptr) batch(lib, *group.active, lookOf(false, false));
    setActive(group, *step.target);
    batch(lib, pressed, lookOf(hasTabStop(lib, pressed), pressed.reading.latches));
    initiateExternal(lib, step.info);
}

// Release elsewhere: the item shows again what it showed before the press.
void restoreTab(Instance& lib, ObjectRecord& pressed) {
    const bool alreadyOn = isActiveLatched(lib, pressed);
    batch(lib, pressed, lookOf(hasTabStop(lib, pressed), alreadyOn));
}

bool mausUp(Instance& lib, MouseStep& step) {
    ObjectRecord& pressed = *step.form.pressed;
    if (sameName(step.hit, pressed))
        operateOvxItem(lib, step, pressed);
    else
        restoreTab(lib, pressed);
    step.form.pressed = nullptr;
    setAllBmps(lib);
    return true;
}

// The pointer left the pressed item with the button held: the look a release would restore.
bool mausExit(Instance& lib, MouseStep& step) {
    ObjectRecord& pressed = *step.form.pressed;
    const bool on = pressed.reading.latches && step.info.group->active == &pressed;
    batch(lib, pressed, lookOf(hasTabStop(lib, *step.target), on));
    setAllBmps(lib);
    return true;
}

// The pointer came back over the pressed item.
bool mausEnter(Instance& lib, MouseStep& step) {
    batch(lib, *step.form.pressed, ovxDown);
    setAllBmps(lib);
    return true;
}

bool mausRightDown(MouseStep& step) {
    step.form.rightPressed = step.target;
    return true;
}

bool mausRightUp(Instance& lib, MouseStep& step) {
    ObjectRecord* rightPressed = step.form.rightPressed;
    if (rightPressed == nullptr) return false;
    step.form.rightPressed = nullptr;
    if (sameName(step.hit, *rightPressed)) notifyRightClick(lib, step.info.objectHit);
    return true;
}

// The host's completed click: the whole press and release in one step.
bool mausClick(Instance& lib, MouseStep& step) { return btnDownUp(lib, step.info); }

bool dispatchMouse(Instance& lib, MouseStep& step, MouseWord word) {
    switch (word) {
        case MouseWord::down: return mausDown(lib, step);
        case MouseWord::click: return mausClick(lib, step);
        case MouseWord::rightDown: return mausRightDown(step);
        case MouseWord::rightUp: return mausRightUp(lib, step);
        default: break;
    }
    if (step.form.pressed == nullptr) return false;
    if (word == MouseWord::up) return mausUp(lib, step);
    if (!sameName(step.target, *step.form.pressed)) return false;
    if (word == MouseWord::exit) return mausExit(lib, step);
    if (word == MouseWord::enter) return mausEnter(lib, step);
    return false;
}

// The records of the event's target and of the object under the pointer, which is most often
// the target itself (the host raises a press and a release on the object hit).
void readTargetAndHit(Instance& lib, MouseStep& step) {
    step.target = recordOf(lib, step.form, step.info.target);
    const void* hit = step.info.objectHit.identity();
    const bool hitIsTarget = hit != nullptr && step.target != nullptr && step.target->handle.identity() == hit;
    step.hit = hitIsTarget ? step.target : recordOf(lib, step.form, step.info.objectHit);
}

}  // namespace

bool anyMouse(Instance& lib, host::MouseEvent& eventInfo, std::string_view eventType) {
    MouseStep step{{}, callingForm(lib)};
    OvxEvent& ovxInfo = step.info;
    const KnownWord* known = knownWordOf(eventType);
    ovxInfo.eventType = known != nullptr ? known->text : std::string_view();
    ovxInfo.target = eventInfo.getTarget();
    ovxInfo.objectHit = eventInfo.getObjectHit();
    readTargetAndHit(lib, step);
    if (!correctMouse(step)) return false;
    ovxInfo.mode = step.target->reading.mode;
    ovxInfo.form = step.form.key;
    fillGroupContext(lib, ovxInfo, step.form, step.target);
    emptyBatch(lib);
    return dispatchMouse(lib, step, known != nullptr ? known->word : MouseWord::other);
}

bool isInOut4olva(Instance& lib, host::MouseEvent& eventInfo) {
    if (!eventInfo.isLeftDown()) return false;
    MouseStep step{{}, callingForm(lib)};
    OvxEvent& ovxInfo = step.info;
    ovxInfo.form = step.form.key;
    ObjectRecord* pressed = step.form.pressed;
    if (pressed == nullptr) return false;
    ovxInfo.target = eventInfo.getTarget();
    ovxInfo.objectHit = eventInfo.getObjectHit();
    readTargetAndHit(lib, step);
    // Only crossings of the pressed item's own border count.
    if (step.target == nullptr || !sameName(step.target, *pressed)) return false;
    fillGroupContext(lib, ovxInfo, step.form, step.target);
    const bool overItem =
        sameName(step.hit, *step.target) || (step.hit != nullptr && step.hit->container == pressed);
    return overItem ? mausEnter(lib, step) : mausExit(lib, step);
}

}  // namespace olva
