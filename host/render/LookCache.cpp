/*
 * Reuses an area's pixels when the objects drawn there still match snapshots of their data. keep
 * files the snapshots and pixels under the area's key, find searches the looks under that key, and
 * copyInto writes a match back into a frame. lookOf takes what looksAsKept later compares, so both
 * must cover the same data for each object class. canKeep has to be asked about each object first,
 * because the snapshots can't describe the ones it refuses.
 */
#include "host/render/LookCache.h"

#include <algorithm>
#include <cstring>

#include "host/render/DrawingContext.h"
#include "host/runtime/objects/BitmapObject.h"
#include "host/runtime/objects/BoxObject.h"
#include "host/runtime/objects/LineObject.h"

namespace host::render {

namespace {

// Thirty-two megabytes of pixels: the looks of every item on several large forms.
constexpr std::size_t largestPixelCount = 8u * 1024 * 1024;

// Compares the runs as they are split: runs of 3 and 2 in one colour differ from a single run of
// 5, which costs a fresh drawing but never shows a wrong one.
bool sameRuns(const std::vector<ColorRun>& a, const std::vector<ColorRun>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ColorRun& x, const ColorRun& y) { return x.length == y.length && x.color == y.color; });
}

// Whether the object looks as it did when its look was kept.
bool looksAsKept(const Object& object, const LookCache::ObjectLook& kept) {
    // The kept pointer is only compared, never followed.
    if (&object != kept.object) return false;
    if (const auto* bitmap = object.as<BitmapObject>())
        return bitmap->picture() == kept.picture && bitmap->scroll() == kept.scroll;
    if (object.is(ObjectClass::text))
        return object.text() == kept.text && sameRuns(object.colorRuns(), kept.colorRuns) && object.font() == kept.font &&
               object.alignment() == kept.alignment;
    if (const auto* box = object.as<BoxObject>()) return box->box().fill == kept.fill && box->box().frame == kept.frame;
    if (const auto* line = object.as<LineObject>()) return line->line() == kept.line;
    // A page matches by identity alone; any class not handled above never matches.
    return object.is(ObjectClass::page);
}

LookCache::ObjectLook lookOf(const Object& object) {
    LookCache::ObjectLook look;
    look.object = &object;
    if (const auto* bitmap = object.as<BitmapObject>()) {
        look.picture = bitmap->picture();
        look.scroll = bitmap->scroll();
    } else if (object.is(ObjectClass::text)) {
        look.text = object.text();
        look.colorRuns = object.colorRuns();
        look.font = object.font();
        look.alignment = object.alignment();
    } else if (const auto* box = object.as<BoxObject>()) {
        look.fill = box->box().fill;
        look.frame = box->box().frame;
    } else if (const auto* line = object.as<LineObject>()) {
        look.line = line->line();
    }
    return look;
}

}  // namespace

bool LookCache::canKeep(const Object& object, const DrawingContext& context) {
    // A look kept is known by the object's own data, which a stand-in picture is not.
    if (&object == context.standInFor) return false;
    if (object.is(ObjectClass::page) || object.is(ObjectClass::box) || object.is(ObjectClass::bitmap) || object.is(ObjectClass::line))
        return true;
    // A text with the focus shows its cursor and selection.
    return object.is(ObjectClass::text) && !context.hasFocus(object);
}

// Packs the four numbers into 16 bits each, x lowest: {1, 2, 3, 4} gives 0x0004000300020001. The
// cast to 16 bits keeps a negative x from spilling ones into the other parts.
std::uint64_t LookCache::keyOf(const PixelRect& area) {
    auto part = [](int value) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(value)); };
    return part(area.x) | part(area.y) << 16 | part(area.width) << 32 | part(area.height) << 48;
}

LookCache::Look* LookCache::find(const PixelRect& area, const std::vector<const Object*>& objects) {
    auto found = looks_.find(keyOf(area));
    if (found == looks_.end()) return nullptr;
    // One area can have several looks, such as a button up and pressed; the objects must match one
    // by one in drawing order, since the order decides what covers what.
    for (const auto& look : found->second) {
        if (look->objects.size() != objects.size()) continue;
        bool same = true;
        for (std::size_t index = 0; same && index < objects.size(); ++index)
            same = looksAsKept(*objects[index], look->objects[index]);
        if (same) return look.get();
    }
    return nullptr;
}

// The area must lie within the frame, as the row copies are not clipped. The look's encoded part
// stays empty here for the caller to fill.
LookCache::Look& LookCache::keep(const PixelRect& area, const std::vector<const Object*>& objects,
                                 const Frame& frame) {
    const std::size_t pixelCount = static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height);
    // Emptying the cache frees every look, so pointers from earlier calls of find or keep don't
    // outlive this one. With areas of 1000 by 1000 pixels eight looks fit, and the ninth starts
    // afresh.
    if (pixelsKept_ + pixelCount > largestPixelCount) clear();
    auto look = std::make_unique<Look>();
    look->objects.reserve(objects.size());
    for (const Object* object : objects) look->objects.push_back(lookOf(*object));
    look->pixels.resize(pixelCount);
    for (int row = 0; row < area.height; ++row)
        std::memcpy(look->pixels.data() + static_cast<std::size_t>(row) * area.width,
                    frame.pixels.data() + static_cast<std::size_t>(area.y + row) * frame.wordsPerRow() + area.x,
                    static_cast<std::size_t>(area.width) * sizeof(std::uint32_t));
    pixelsKept_ += pixelCount;
    std::vector<std::unique_ptr<Look>>& variants = looks_[keyOf(area)];
    variants.push_back(std::move(look));
    // The look sits behind a unique_ptr, so the reference holds while the vector and map grow,
    // until the cache is cleared.
    return *variants.back();
}

// The area must have the size the look was kept with: kept rows lie close together, while the
// frame's are a full row apart.
void LookCache::copyInto(const Look& look, const PixelRect& area, Frame& frame) {
    for (int row = 0; row < area.height; ++row)
        std::memcpy(frame.pixels.data() + static_cast<std::size_t>(area.y + row) * frame.wordsPerRow() + area.x,
                    look.pixels.data() + static_cast<std::size_t>(row) * area.width,
                    static_cast<std::size_t>(area.width) * sizeof(std::uint32_t));
}

void LookCache::clear() {
    looks_.clear();
    pixelsKept_ = 0;
}

}  // namespace host::render
