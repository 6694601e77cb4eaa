// Whether an object counts as an item, and turning an object inside an item (its label) into
// the item itself. The members of the family differ in what they accept and in how strictly
// they read the name; see each one.

#include "library/items/ItemNames.h"

namespace olva {

namespace {

constexpr std::string_view bitmapClass = "Bitmap";

bool isBitmap(const host::UIObject& uio) { return uio.className() == bitmapClass; }

bool isBitmapWithPrefix(const Instance& lib, const host::UIObject& uio) {
    return isBitmap(uio) && hasItemPrefix(lib, uio.name());
}

// The object's container, bound by its path; nothing when there is none.
std::optional<host::UIObject> containerOf(const Instance& lib, const host::UIObject& uio) {
    host::UIObject container(lib.host);
    if (!container.attach(uio.containerName())) return std::nullopt;
    return container;
}

}  // namespace

std::optional<host::UIObject> itemOfObject(const Instance& lib, const host::UIObject& uio) {
    if (isBitmapWithPrefix(lib, uio)) return uio;
    auto container = containerOf(lib, uio);
    if (!container || !isBitmapWithPrefix(lib, *container)) return std::nullopt;
    return container;
}

bool setOvxMode(const Instance& lib, OvxEvent& ovxInfo) {
    ovxInfo.mode = modeOfName(lib, ovxInfo.target.name());
    return *ovxInfo.mode != 0;
}

bool targetIsOvx(const Instance& lib, OvxEvent& ovxInfo) {
    ovxInfo.mode = 0;
    auto candidate = itemOfObject(lib, ovxInfo.target);
    if (!candidate) return false;
    // The candidate stays the target even when its name then does not read.
    ovxInfo.target = *candidate;
    return setOvxMode(lib, ovxInfo);
}

bool destinationIsOvx(const Instance& lib, OvxEvent& ovxInfo) {
    auto candidate = itemOfObject(lib, ovxInfo.destination);
    if (!candidate) return false;
    ovxInfo.destination = *candidate;
    return readItemCode(lib, ovxInfo.destination.name()).has_value();
}

bool uioIsOvx(const Instance& lib, const host::UIObject& uio) {
    if (!isBitmap(uio)) return false;
    if (hasItemPrefix(lib, uio.name())) return readItemCode(lib, uio.name()).has_value();
    // A bitmap without the prefix counts when it lies in an item; a label (a text) does not.
    auto container = containerOf(lib, uio);
    if (!container || !isBitmap(*container)) return false;
    return readItemCode(lib, container->name()).has_value();
}

bool correctOvx(Instance& lib, OvxEvent& ovxInfo) {
    auto item = itemOfObject(lib, ovxInfo.target);
    if (!item) return false;
    ovxInfo.target = *item;
    fillGroupContext(lib, ovxInfo);
    return true;
}

}  // namespace olva
