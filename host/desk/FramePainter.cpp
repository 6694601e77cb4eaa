/*
 * Keeps a painter per window handle and makes a new one for an unknown window or a changed scale.
 * The frame handed back points into that painter, so it must be used before the painter is
 * replaced or forgotten.
 */
#include "host/desk/FramePainter.h"

#include "host/render/CairoTextMeasure.h"
#include "host/runtime/FormInstance.h"

namespace host::desk {

FramePainter::FramePainter() : measure_(std::make_shared<render::CairoTextMeasure>()) {}

FramePainter::Painted FramePainter::paint(FormInstance& form, int scale, bool hasFocus) {
    std::unique_ptr<render::FormPainter>& painter = painters_[form.windowHandle()];
    const bool whole = painter == nullptr || painter->scale() != scale;
    if (whole) painter = std::make_unique<render::FormPainter>(scale, measure_);
    painter->setFormHasFocus(hasFocus);
    Painted painted;
    painted.areas = painter->paint(form);
    if (painted.areas.empty()) return {};
    painted.frame = &painter->frame();
    // A kept painter may also redraw everything: one area equal to the frame's bounds counts as
    // whole.
    painted.whole = whole || (painted.areas.size() == 1 && painted.areas.front() == painter->frame().bounds());
    return painted;
}

void FramePainter::forget(std::uint16_t window) { painters_.erase(window); }

}  // namespace host::desk
