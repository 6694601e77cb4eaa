/*
 * Keeps a frame's pixels from one paint to the next and redraws only the areas where something
 * looks different. paint compares the form with the bounds, focus and held button remembered from
 * the last time, merges the resulting areas, draws them under one clip and clears the changed
 * marks. The areas it returns lie within the frame and do not overlap.
 */
#include "host/render/FormPainter.h"

#include <algorithm>

#include "host/render/CairoTextMeasure.h"
#include "host/render/FrameSurface.h"
#include "host/render/ObjectDrawing.h"
#include "host/render/TreeDrawing.h"
#include "host/runtime/FormInstance.h"

namespace host::render {

namespace {

const Object* pressedButtonOf(const FormInstance& form) {
    std::shared_ptr<Object> captured = form.pointer().leftCapture.lock();
    if (captured == nullptr || !isButtonHeldDown(form, *captured)) return nullptr;
    // The shared pointer ends here; changedAreas only compares the result by address.
    return captured.get();
}

void clearChangedMarks(FormInstance& form) {
    form.root().changed = false;
    for (Object* object : form.objectsInContainmentOrder()) object->changed = false;
}

}  // namespace

FormPainter::FormPainter(int scale) : FormPainter(scale, std::make_shared<CairoTextMeasure>()) {}

// A scale below 1 becomes 1 and a null measure is replaced by a new one, so draw has a usable
// value for both.
FormPainter::FormPainter(int scale, std::shared_ptr<const TextMeasure> measure)
    : scale_(std::max(1, scale)), measure_(measure != nullptr ? std::move(measure) : std::make_shared<CairoTextMeasure>()) {}

std::vector<PixelRect> FormPainter::paint(FormInstance& form) {
    PixelRect bounds = frameBoundsOf(form, scale_);
    if (frame_.width != bounds.width || frame_.height != bounds.height) {
        frame_ = blankFrame(bounds.width, bounds.height);
        drawnOnce_ = false;
    }
    // Called even when the whole frame is to be drawn, because it also records the state that the
    // next paint compares with.
    std::vector<PixelRect> areas = changedAreas(form);
    if (!drawnOnce_) areas = {bounds};
    for (PixelRect& area : areas) area = area.intersection(bounds);
    areas = mergedAreas(std::move(areas));
    if (!areas.empty() && !frame_.isEmpty()) draw(form, areas);
    drawnOnce_ = true;
    clearChangedMarks(form);
    return areas;
}

std::vector<PixelRect> FormPainter::changedAreas(const FormInstance& form) {
    // The focus as drawn: none while the form does not show its focus.
    const Object* focus = formHasFocus_ ? form.focus() : nullptr;
    const Object* pressed = pressedButtonOf(form);
    auto looksChanged = [&](const Object& object) {
        if (object.changed) return true;
        // When the focus moves, both the object that lost it and the one that gained it need
        // drawing; the held button below works the same way.
        if (focus != lastFocus_ && (&object == focus || &object == lastFocus_)) return true;
        return pressed != lastPressedButton_ && (&object == pressed || &object == lastPressedButton_);
    };

    std::vector<PixelRect> areas;
    std::unordered_map<const Object*, PixelRect> bounds;
    for (const VisibleObject& visible : visibleObjectsOf(form, scale_)) {
        bounds[visible.object] = visible.bounds;
        auto last = lastBounds_.find(visible.object);
        bool moved = last == lastBounds_.end() || last->second != visible.bounds;
        if (!moved && !looksChanged(*visible.object)) continue;
        // What a table frame's row template shows is drawn in every row copy of the frame.
        const Object* owner = visible.drawnByFrame != nullptr ? visible.drawnByFrame : visible.object;
        // Relies on a table frame being listed before what it draws; otherwise this lookup would
        // add a default rectangle. The owner's previous area is added as well, so that ground it
        // has left is redrawn.
        areas.push_back(bounds[owner]);
        if (auto ownerLast = lastBounds_.find(owner); ownerLast != lastBounds_.end()) areas.push_back(ownerLast->second);
    }
    // Objects no longer listed leave their last area to be redrawn. They may be gone, so their
    // pointers serve as keys and are not followed.
    for (const auto& [object, lastArea] : lastBounds_)
        if (!bounds.contains(object)) areas.push_back(lastArea);

    lastBounds_ = std::move(bounds);
    lastFocus_ = focus;
    lastPressedButton_ = pressed;
    return areas;
}

void FormPainter::draw(const FormInstance& form, const std::vector<PixelRect>& areas) {
    FrameSurface surface(frame_);
    cairo_t* cairo = surface.cairo();
    // The rectangles make one path, so the clip is all the areas together. It protects the kept
    // pixels around them when an object lies only partly inside an area, while onlyWithin lets
    // objects outside be skipped.
    for (const PixelRect& area : areas) cairo_rectangle(cairo, area.x, area.y, area.width, area.height);
    cairo_clip(cairo);
    DrawingContext context;
    context.cairo = cairo;
    context.scale = scale_;
    context.form = &form;
    context.measure = measure_.get();
    context.formHasFocus = formHasFocus_;
    context.onlyWithin = &areas;
    drawForm(context, form);
    surface.flush();
}

// Starts over after each join, because the grown area may meet one it missed before. With equal
// heights and x ranges 0-10, 20-30 and 5-25, the first joins the third to make 0-25, which then
// meets the second and gives 0-30. Each join removes an area, so the loop ends.
std::vector<PixelRect> mergedAreas(std::vector<PixelRect> areas) {
    std::erase_if(areas, [](const PixelRect& area) { return area.isEmpty(); });
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t first = 0; first < areas.size() && !joined; ++first) {
            for (std::size_t second = first + 1; second < areas.size(); ++second) {
                if (!areas[first].intersects(areas[second])) continue;
                areas[first] = areas[first].united(areas[second]);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(second));
                joined = true;
                break;
            }
        }
    }
    return areas;
}

}  // namespace host::render
