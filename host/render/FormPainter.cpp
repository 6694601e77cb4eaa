#include "host/render/FormPainter.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/LineObject.h"

#include <algorithm>
#include <cstring>

#include "host/render/CairoTextMeasure.h"
#include "host/render/DrawingContext.h"
#include "host/render/FrameSurface.h"
#include "host/render/ObjectDrawing.h"
#include "host/render/TreeDrawing.h"
#include "host/runtime/objects/FormInstance.h"

namespace host::render {

namespace {

const Object* pressedButtonOf(const FormInstance& form) {
    std::shared_ptr<Object> captured = form.pointer().leftCapture.lock();
    if (captured == nullptr || !isButtonHeldDown(form, *captured)) return nullptr;
    // The shared pointer ends here; changedAreas only compares the result by address.
    return captured.get();
}

// The focus as drawn: none while the form does not show its focus.
const Object* focusAsDrawnOf(const FormInstance& form, bool formHasFocus) {
    return formHasFocus ? form.focus() : nullptr;
}

void clearChangedMarks(FormInstance& form) {
    form.root().clearChanged();
    for (Object* object : form.objectsInContainmentOrder()) object->clearChanged();
    form.changedObjects().clear();
}

}  // namespace

void mergeAreas(std::vector<PixelRect>& areas) {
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
}

FormPainter::FormPainter(int scale) : FormPainter(scale, std::make_shared<CairoTextMeasure>()) {}

FormPainter::FormPainter(int scale, std::shared_ptr<const TextMeasure> measure, Places places, Encoder encoder)
    : scale_(std::max(1, scale)),
      measure_(measure != nullptr ? std::move(measure) : std::make_shared<CairoTextMeasure>()),
      fonts_(std::dynamic_pointer_cast<const CairoTextMeasure>(measure_)),
      places_(places),
      encoder_(std::move(encoder)) {
    if (fonts_ == nullptr) fonts_ = std::make_shared<CairoTextMeasure>();
}

DrawingContext FormPainter::contextFor(const FormInstance& form) const {
    DrawingContext context;
    context.cairo = surface_->cairo();
    context.scale = scale_;
    context.form = &form;
    context.measure = measure_.get();
    context.fonts = fonts_.get();
    context.formHasFocus = formHasFocus_;
    if (standInFor_ != nullptr) {
        context.standInFor = standInFor_;
        context.standIn = &standIn_;
    }
    return context;
}

void FormPainter::setPictureStandIn(const Object* bitmap, Picture picture) {
    standInFor_ = bitmap;
    standIn_ = bitmap != nullptr ? std::move(picture) : Picture();
}

FormPainter::~FormPainter() = default;

const std::vector<PixelRect>& FormPainter::paint(FormInstance& form) {
    areas_.clear();
    encoded_.clear();
    const PixelRect bounds = frameBoundsOf(form, scale_);
    if (frame_.width != bounds.width || frame_.height != bounds.height) {
        surface_.reset();
        frame_ = blankFrame(bounds.width, bounds.height);
        drawnOnce_ = false;
    }
    if (!drawnOnce_) {
        paintWhole(form);
        return areas_;
    }
    if (places_ == Places::mayChange && !layout_.holds(form)) {
        FormLayout before = std::move(layout_);
        layout_.build(form, scale_);
        looks_.clear();
        shownRows_.clear();
        addPlacesChanged(before);
    }
    collectChanges(form);
    for (PixelRect& area : areas_) area = area.intersection(bounds);
    mergeAreas(areas_);
    if (areas_.empty() || frame_.isEmpty()) return areas_;
    if (surface_ == nullptr) surface_ = std::make_unique<FrameSurface>(frame_);
    shown_.clear();
    for (const PixelRect& area : areas_) drawArea(form, area);
    surface_->flush();
    std::swap(areas_, shown_);
    return areas_;
}

void FormPainter::paintWhole(FormInstance& form) {
    layout_.build(form, scale_);
    looks_.clear();
    shownRows_.clear();
    const PixelRect bounds = frameBoundsOf(form, scale_);
    if (!frame_.isEmpty()) {
        if (surface_ == nullptr) surface_ = std::make_unique<FrameSurface>(frame_);
        DrawingContext context = contextFor(form);
        cairo_save(context.cairo);
        drawForm(context, form);
        cairo_restore(context.cairo);
        surface_->flush();
    }
    if (!bounds.isEmpty()) areas_.push_back(bounds);
    for (const PlacedObject& placed : layout_.objects())
        if (placed.object != nullptr && showsRows(*placed.object)) keepShownRows(form, *placed.object->as<FieldObject>());
    clearChangedMarks(form);
    lastFocus_ = focusAsDrawnOf(form, formHasFocus_);
    lastPressedButton_ = pressedButtonOf(form);
    standInDrawn_ = standInFor_;
    standInDrawnPicture_ = standIn_;
    drawnOnce_ = true;
}

void FormPainter::addArea(const PixelRect& area) {
    if (!area.isEmpty()) areas_.push_back(area);
}

// Every object that moved shows at its old and its new place, one that went away at its old,
// one that came at its new; what lies in a table frame shows with the frame.
void FormPainter::addPlacesChanged(const FormLayout& before) {
    for (std::uint32_t index = 0; index < before.objects().size(); ++index) {
        const PlacedObject& was = before.objects()[index];
        const PixelRect wasDrawn = before.drawnEntry(index).visible;
        const std::uint32_t now = layout_.indexOf(was.object);
        if (now == FormLayout::none) {
            addArea(wasDrawn);
            continue;
        }
        const PixelRect drawn = layout_.drawnEntry(now).visible;
        if (layout_.objects()[now].visible == was.visible && drawn == wasDrawn) continue;
        addArea(drawn);
        addArea(wasDrawn);
    }
    for (std::uint32_t index = 0; index < layout_.objects().size(); ++index)
        if (before.indexOf(layout_.objects()[index].object) == FormLayout::none) addArea(layout_.drawnEntry(index).visible);
}

void FormPainter::keepShownRows(const FormInstance& form, const FieldObject& field) {
    shownRows_[&field] = shownRowsOf(contextFor(form), field, *measure_);
}

void FormPainter::addFieldChanged(const FormInstance& form, const FieldObject& field, const PixelRect& drawn) {
    ShownRows now = shownRowsOf(contextFor(form), field, *measure_);
    const auto before = shownRows_.find(&field);
    std::optional<std::vector<PixelRect>> bands;
    if (before != shownRows_.end()) bands = changedBands(before->second, now);
    shownRows_[&field] = std::move(now);
    if (!bands) return addArea(drawn);
    for (const PixelRect& band : *bands) addArea(band.intersection(drawn));
}

void FormPainter::collectChanges(FormInstance& form) {
    auto addObject = [&](const Object* object) {
        // Drawn again whole: its rows show what it is now.
        if (object != nullptr && showsRows(*object)) keepShownRows(form, *object->as<FieldObject>());
        const std::uint32_t index = layout_.indexOf(object);
        if (index != FormLayout::none) addArea(layout_.drawnEntry(index).visible);
    };
    std::vector<Object*>& changed = form.changedObjects();
    for (Object* object : changed) {
        const auto changedRows = object->changedRows();
        object->clearChanged();
        const std::uint32_t index = layout_.indexOf(object);
        if (index == FormLayout::none) continue;  // the form itself: what it shows, its objects show
        const PlacedObject& placed = layout_.objects()[index];
        if (placed.kind == PlacedObject::Kind::line) {
            // A line drawn elsewhere shows at its old place and its new one.
            addArea(placed.visible);
            layout_.moveLine(index);
        }
        const PixelRect drawn = layout_.drawnEntry(index).visible;
        if (showsRows(*object)) {
            // A field's rows are compared with what they showed: that finds the changed rows
            // more closely than a mark can.
            addFieldChanged(form, *object->as<FieldObject>(), drawn);
            continue;
        }
        if (changedRows && placed.kind == PlacedObject::Kind::object) {
            const auto [top, bottom] = *changedRows;
            const PixelRect rows{drawn.x, placed.own.y + top * scale_, drawn.width, (bottom - top) * scale_};
            addArea(rows.intersection(drawn));
        } else {
            addArea(drawn);
        }
    }
    changed.clear();
    form.root().clearChanged();

    const Object* focus = focusAsDrawnOf(form, formHasFocus_);
    if (focus != lastFocus_) {
        addObject(focus);
        addObject(lastFocus_);
        lastFocus_ = focus;
    }
    if (standInFor_ != standInDrawn_ || !(standIn_ == standInDrawnPicture_)) {
        addObject(standInFor_);
        addObject(standInDrawn_);
        standInDrawn_ = standInFor_;
        standInDrawnPicture_ = standIn_;
    }
    const Object* pressed = pressedButtonOf(form);
    if (pressed != lastPressedButton_) {
        addObject(pressed);
        addObject(lastPressedButton_);
        lastPressedButton_ = pressed;
    }
}

void FormPainter::drawArea(const FormInstance& form, const PixelRect& area) {
    layout_.entriesMeeting(area, entries_);
    const DrawingContext context = contextFor(form);
    drawnObjects_.clear();
    bool keepable = true;
    for (std::uint32_t index : entries_) {
        const Object& object = *layout_.objects()[index].object;
        drawnObjects_.push_back(&object);
        keepable = keepable && LookCache::canKeep(object, context);
    }
    if (keepable) {
        if (const LookCache::Look* look = looks_.find(area, drawnObjects_)) {
            surface_->flush();
            LookCache::copyInto(*look, area, frame_);
            cairo_surface_mark_dirty_rectangle(cairo_get_target(context.cairo), area.x, area.y, area.width, area.height);
            shown_.push_back(area);
            if (encoder_) encoded_.push_back(look->encoded);
            return;
        }
    }
    if (!keepable) {
        // What changes each time (a text with the focus) goes out only where its pixels did.
        surface_->flush();
        before_.clear();
        for (int y = area.y; y < area.bottom(); ++y) {
            const auto row = frame_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame_.wordsPerRow() + area.x;
            before_.insert(before_.end(), row, row + area.width);
        }
        drawEntries(form, area);
        surface_->flush();
        addChangedBands(area);
        return;
    }
    drawEntries(form, area);
    surface_->flush();
    LookCache::Look& look = looks_.keep(area, drawnObjects_, frame_);
    shown_.push_back(area);
    if (encoder_) {
        look.encoded = encoder_(frame_, area);
        encoded_.push_back(look.encoded);
    }
}

// Rows of unchanged pixels between changed ones that go out with them, at scale 1: a band of
// its own costs its encoding (a PNG's set-up alone is worth some thousands of pixels) and the
// page's decoding more than a few rows of pixels do, and the lines of a note that a key wraps
// anew lie so far apart.
constexpr int joinedGapRows = 6;

void FormPainter::addChangedBands(const PixelRect& area) {
    auto rowChanged = [&](int y, int& left, int& right) {
        const std::uint32_t* now = frame_.pixels.data() + static_cast<std::size_t>(y) * frame_.wordsPerRow() + area.x;
        const std::uint32_t* was = before_.data() + static_cast<std::size_t>(y - area.y) * area.width;
        // Most rows of a text drawn again are as they were (the ground between its lines, the
        // lines a key left alone): memcmp passes over those many pixels a step.
        if (std::memcmp(now, was, static_cast<std::size_t>(area.width) * sizeof(std::uint32_t)) == 0) return false;
        int first = 0;
        while (now[first] == was[first]) ++first;
        int last = area.width - 1;
        while (now[last] == was[last]) --last;
        left = std::min(left, area.x + first);
        right = std::max(right, area.x + last + 1);
        return true;
    };
    const int joinedGap = joinedGapRows * scale_;
    int y = area.y;
    while (y < area.bottom()) {
        int left = area.right();
        int right = area.x;
        if (!rowChanged(y, left, right)) {
            ++y;
            continue;
        }
        const int top = y;
        int bottom = ++y;  // past the last changed row of the band
        for (; y < area.bottom() && y - bottom <= joinedGap; ++y)
            if (rowChanged(y, left, right)) bottom = y + 1;
        const PixelRect band{left, top, right - left, bottom - top};
        shown_.push_back(band);
        if (encoder_) encoded_.push_back(encoder_(frame_, band));
    }
}

// A row of a note drawn again lies inside the note's ground, which the note fills opaque
// before its text: the page and the boxes below it would be drawn for nothing.
std::size_t FormPainter::firstShownEntry(const PixelRect& area) const {
    for (std::size_t entry = entries_.size(); entry-- > 0;) {
        const PlacedObject& placed = layout_.objects()[entries_[entry]];
        if (placed.kind != PlacedObject::Kind::object) continue;
        const auto shown = shownRows_.find(placed.object);
        if (shown == shownRows_.end()) continue;
        if (placed.visible.intersection(shown->second.ground).intersection(area) == area) return entry;
    }
    return 0;
}

// The objects meeting the area in drawing order, each clipped to what its containers leave of
// it and to the area, as the walk of the whole tree draws them.
void FormPainter::drawEntries(const FormInstance& form, const PixelRect& area) {
    DrawingContext context = contextFor(form);
    cairo_t* cairo = context.cairo;
    onlyWithin_.assign(1, area);
    context.onlyWithin = &onlyWithin_;
    for (std::size_t entry = firstShownEntry(area); entry < entries_.size(); ++entry) {
        const PlacedObject& placed = layout_.objects()[entries_[entry]];
        cairo_save(cairo);
        switch (placed.kind) {
            case PlacedObject::Kind::line:
                clipTo(cairo, placed.clip.intersection(area));
                drawLine(context, *placed.object->as<LineObject>(), placed.containerOrigin);
                break;
            case PlacedObject::Kind::tableFrame:
                clipTo(cairo, area);
                drawSubtree(context, *placed.object, placed.containerOrigin, placed.clip);
                break;
            default:
                clipTo(cairo, placed.visible.intersection(area));
                drawObjectLook(context, *placed.object, placed.own);
                break;
        }
        cairo_restore(cairo);
    }
}

}  // namespace host::render
