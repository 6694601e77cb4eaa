#pragma once
// The picture of one open form kept from frame to frame, for a front end that shows the form
// live (the desk). Each paint draws again only the areas that changed since the last one: the
// objects marked changed (Object::changed), the objects whose look follows the focus or the
// pointer (the object that gained or lost the focus, a push button pressed or let go), and
// objects that moved or went away, each at its old and its new place. Within those areas the
// whole tree is drawn again, so whatever overlaps a changed object stays in its place; the
// result is always the frame renderForm would draw.
//
// A painter clears the changed marks of the form it paints, so one painter serves one form.

#include <memory>
#include <unordered_map>
#include <vector>

#include "host/render/Frame.h"
#include "host/runtime/TextMeasure.h"

namespace host {
class FormInstance;
class Object;
}  // namespace host

namespace host::render {

class FormPainter {
public:
    explicit FormPainter(int scale = 1);
    // Lays texts out with measure (shared with the host, so that both measure alike).
    FormPainter(int scale, std::shared_ptr<const TextMeasure> measure);

    // Brings the frame up to date with the form and returns the areas drawn again, none when
    // nothing changed. The first paint, and the first after the page changed size or after
    // redrawEverything, draws the whole frame.
    std::vector<PixelRect> paint(FormInstance& form);
    void redrawEverything() { drawnOnce_ = false; }
    // Whether the form shows its focus (DrawingContext::formHasFocus); the next paint draws
    // again what follows the focus when this changed.
    void setFormHasFocus(bool hasFocus) { formHasFocus_ = hasFocus; }
    bool formHasFocus() const { return formHasFocus_; }

    const Frame& frame() const { return frame_; }
    int scale() const { return scale_; }

private:
    std::vector<PixelRect> changedAreas(const FormInstance& form);
    void draw(const FormInstance& form, const std::vector<PixelRect>& areas);

    int scale_;
    std::shared_ptr<const TextMeasure> measure_;
    bool formHasFocus_ = true;
    Frame frame_;
    bool drawnOnce_ = false;
    // What each object covered of the last frame. The keys are only compared, never followed:
    // an object freed since is recognised by its absence from the tree.
    std::unordered_map<const Object*, PixelRect> lastBounds_;
    const Object* lastFocus_ = nullptr;
    const Object* lastPressedButton_ = nullptr;
};

// Joins overlapping rectangles, so that every pixel is drawn once.
std::vector<PixelRect> mergedAreas(std::vector<PixelRect> areas);

}  // namespace host::render
