#pragma once
// The picture of one open form kept from frame to frame, for a front end that shows the form
// live (the desk). Each paint draws again only the areas that changed: the objects marked
// changed since the last paint (the form lists them, Object::markChanged), the objects whose
// look follows the focus or the pointer (the object that gained or lost the focus, a push
// button pressed or let go), and, unless the painter is told that the form's objects keep
// their places, objects that moved or went away, each at its old and its new place. Within an
// area every object that meets it is drawn again, found in the form's layout (FormLayout.h),
// so whatever overlaps a changed object stays in its place; an area that shows a look it has
// shown before is copied from the look cache (LookCache.h). The result is always the frame
// renderForm would draw.
//
// A field whose text changed is drawn again only in the rows that changed (TextRows.h).
//
// A painter clears the changed marks of the form it paints, so one painter serves one form.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/api/Picture.h"
#include "host/render/Frame.h"
#include "host/render/FormLayout.h"
#include "host/render/LookCache.h"
#include "host/render/TextRows.h"
#include "host/runtime/text/TextMeasure.h"

namespace host {
class FormInstance;
class FieldObject;
class Object;
}  // namespace host

namespace host::render {

class CairoTextMeasure;
class FrameSurface;
struct DrawingContext;

class FormPainter {
public:
    // What a painter looks for beside the marks.
    enum class Places {
        mayChange,  // objects may move or go away unmarked: their places are compared at every paint
        kept,       // the form's objects keep their places from its loading on, as the host's do
    };
    // What the painter's owner makes of an area of the frame it shows elsewhere (the desk's
    // patch); kept with the area's look, so that a look shown again is not made again.
    using Encoder = std::function<EncodedArea(const Frame& frame, const PixelRect& area)>;

    explicit FormPainter(int scale = 1);
    // Lays texts out with measure (shared with the host, so that both measure alike).
    FormPainter(int scale, std::shared_ptr<const TextMeasure> measure, Places places = Places::mayChange,
                Encoder encoder = {});
    ~FormPainter();
    FormPainter(const FormPainter&) = delete;
    FormPainter& operator=(const FormPainter&) = delete;

    // Brings the frame up to date with the form and returns the areas whose pixels changed,
    // none when nothing changed. The first paint, and the first after the page changed size or
    // after redrawEverything, draws the whole frame. An area drawn again that is not taken from
    // the look cache comes back as the bands of rows in it whose pixels changed, each only as
    // wide as its change: a typed character travels as the row it changed, not the whole note.
    // Changed rows only a few unchanged ones apart (the lines a key wraps anew) form one band.
    const std::vector<PixelRect>& paint(FormInstance& form);
    // What the encoder made of each area of the last paint, in the areas' order; empty without
    // an encoder, and when the last paint drew the whole frame.
    const std::vector<EncodedArea>& encodedAreas() const { return encoded_; }
    void redrawEverything() { drawnOnce_ = false; }
    // Whether the form shows its focus (DrawingContext::formHasFocus); the next paint draws
    // again what follows the focus when this changed.
    void setFormHasFocus(bool hasFocus) { formHasFocus_ = hasFocus; }
    bool formHasFocus() const { return formHasFocus_; }
    // Draws the bitmap with picture in place of its own (none: every bitmap with its own); the
    // next paint draws again what changed.
    void setPictureStandIn(const Object* bitmap, Picture picture);

    const Frame& frame() const { return frame_; }
    int scale() const { return scale_; }

private:
    void paintWhole(FormInstance& form);
    void collectChanges(FormInstance& form);
    void addArea(const PixelRect& area);
    void addPlacesChanged(const FormLayout& before);
    // The parts of a changed field to draw again: the rows that changed, or the whole field.
    void addFieldChanged(const FormInstance& form, const FieldObject& field, const PixelRect& drawn);
    void keepShownRows(const FormInstance& form, const FieldObject& field);
    void drawArea(const FormInstance& form, const PixelRect& area);
    // The area drawn anew over what it showed before (before_): its changed bands go out.
    void addChangedBands(const PixelRect& area);
    void drawEntries(const FormInstance& form, const PixelRect& area);
    // Where in entries_ drawing the area starts: at the last field whose ground covers it all.
    std::size_t firstShownEntry(const PixelRect& area) const;
    DrawingContext contextFor(const FormInstance& form) const;

    int scale_;
    std::shared_ptr<const TextMeasure> measure_;
    std::shared_ptr<const CairoTextMeasure> fonts_;  // the measure, or fonts of its own to draw with
    bool formHasFocus_ = true;
    Places places_;
    Encoder encoder_;
    Frame frame_;
    std::unique_ptr<FrameSurface> surface_;  // draws into frame_
    bool drawnOnce_ = false;
    FormLayout layout_;
    LookCache looks_;
    const Object* lastFocus_ = nullptr;
    const Object* lastPressedButton_ = nullptr;
    const Object* standInFor_ = nullptr;
    Picture standIn_;
    const Object* standInDrawn_ = nullptr;  // as the last paint drew it
    Picture standInDrawnPicture_;
    // What each field showed, row by row, when its change was last drawn.
    std::unordered_map<const Object*, ShownRows> shownRows_;
    // Kept from paint to paint, so that a paint makes no room of its own.
    std::vector<PixelRect> areas_;
    std::vector<PixelRect> shown_;  // what areas_ turned out to change
    std::vector<EncodedArea> encoded_;
    std::vector<std::uint32_t> before_;  // an area's pixels before it was drawn again
    std::vector<std::uint32_t> entries_;
    std::vector<const Object*> drawnObjects_;
    std::vector<PixelRect> onlyWithin_;
};

// Joins the overlapping rectangles of the list in place and drops the empty ones, so that every
// pixel is drawn once.
void mergeAreas(std::vector<PixelRect>& areas);

}  // namespace host::render
