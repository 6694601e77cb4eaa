#include "library/events/Navigation.h"

#include "host/api/Text.h"
#include "host/api/UIObject.h"
#include "library/events/FocusLooks.h"
#include "library/items/ItemNames.h"
#include "library/items/Painting.h"

// Moving the library's focus, and the host's, to the next or previous item with tab stop in
// the focused item's group, or letting it leave the group at either end. The group is the one
// the context holds.

namespace olva {

namespace {

// Walks from the focused item through its container's order, one neighbour at a time, and
// gives the first item with tab stop; nothing past the end.
template <class Step>
ObjectRecord* firstItemWithTabStop(Instance& lib, FormRecord& form, ObjectRecord& start, Step neighbour) {
    if (!attachRecord(lib, start)) return nullptr;
    ObjectRecord* current = &start;
    for (std::string name = neighbour(current->handle); !name.empty(); name = neighbour(current->handle)) {
        current = &recordNamed(lib, form, name);
        if (!attachRecord(lib, *current)) return nullptr;
        if (isItemRecord(*current) && hasTabStop(lib, *current)) return current;
    }
    return nullptr;
}

bool isFirstOfItsContainer(Instance& lib, ObjectRecord& item) {
    const ObjectRecord* container = groupOfItem(lib, item);
    return container != nullptr && host::equalsNoCase(container->handle.first(), item.handle.name());
}

}  // namespace

bool moveOn(Instance& lib, std::int16_t direction, OvxEvent& ovxInfo) {
    if (formOfEvent(lib, ovxInfo).focus == nullptr) return false;
    emptyBatch(lib);
    moveOnStep1(lib, ovxInfo);
    ObjectRecord* next = direction > 0 ? nameOfNextOvx(lib, ovxInfo) : nameOfPrevOvx(lib, ovxInfo);
    const bool staysInGroup = moveOnStep2(lib, ovxInfo, next);
    setAllBmps(lib);
    return staysInGroup;
}

// The focused item gives up the focus look; a press in progress on it ends unoperated.
void moveOnStep1(Instance& lib, OvxEvent& ovxInfo) {
    FormRecord& form = formOfEvent(lib, ovxInfo);
    ObjectRecord& focused = form.focus != nullptr ? *form.focus : recordNamed(lib, form, "");
    if (form.pressed != nullptr && sameName(form.pressed, focused)) form.pressed = nullptr;
    getOvxContainer(ovxInfo);
    const bool on = focused.reading.latches && ovxInfo.group->active == &focused;
    batch(lib, focused, lookOf(false, on));
}

// Takes the focus to the item of the group, or, given none, out of the group.
bool moveOnStep2(Instance& lib, OvxEvent& ovxInfo, ObjectRecord* next) {
    FormRecord& form = formOfEvent(lib, ovxInfo);
    ObjectRecord& group = *ovxInfo.group;
    if (next == nullptr) {
        if (form.focus == nullptr || !form.focus->reading.latches) group.active = nullptr;
        form.focus = nullptr;
        return false;
    }
    ovxInfo.target = next->handle;
    form.focus = next;
    const bool latches = next->reading.latches;
    batch(lib, *next, lookOf(true, latches && group.active == next));
    if (!latches) setActive(group, *next);
    next->handle.moveTo();
    return true;
}

ObjectRecord* nameOfNextOvx(Instance& lib, OvxEvent& ovxInfo) {
    FormRecord& form = formOfEvent(lib, ovxInfo);
    if (form.focus == nullptr) return nullptr;
    return firstItemWithTabStop(lib, form, *form.focus, [](const host::UIObject& uio) { return uio.next(); });
}

ObjectRecord* nameOfPrevOvx(Instance& lib, OvxEvent& ovxInfo) {
    FormRecord& form = formOfEvent(lib, ovxInfo);
    if (form.focus == nullptr || isFirstOfItsContainer(lib, *form.focus)) return nullptr;
    return firstItemWithTabStop(lib, form, *form.focus, [](const host::UIObject& uio) { return uio.prev(); });
}

}  // namespace olva
