/*
 * Brings one window's picture up to date and hands out what changed. paint takes the window's
 * painter, makes a new one for a new window or scale, tells it of the focus and lets it draw. The
 * result points at what the painter hands out, so use it before that window's next paint or
 * forget.
 */
#include "host/desk/screen/FramePainter.h"

#include "host/desk/screen/PatchPixels.h"
#include "host/render/CairoTextMeasure.h"
#include "host/runtime/objects/FormInstance.h"

namespace host::desk {

FramePainter::FramePainter()
    : measure_(std::make_shared<render::CairoTextMeasure>()), encoder_(std::make_unique<PatchEncoder>()) {}

// painters_ is declared after encoder_ and so is destroyed first: the painters' callbacks hold a
// bare pointer to the encoder.
FramePainter::~FramePainter() = default;

FramePainter::Painted FramePainter::paint(FormInstance& form, int scale, bool hasFocus,
                                          const LookWithoutFocus* unfocused) {
    std::unique_ptr<render::FormPainter>& painter = painters_[form.windowHandle()];
    const bool whole = painter == nullptr || painter->scale() != scale;
    // The host moves no object of an open form: its marks tell all that changed.
    if (whole)
        painter = std::make_unique<render::FormPainter>(scale, measure_, render::FormPainter::Places::kept,
                                                          [encoder = encoder_.get()](const render::Frame& frame, const render::PixelRect& area) {
                                                              return encoder->encode(frame, area);
                                                          });
    painter->setFormHasFocus(hasFocus);
    const Object* item = !hasFocus && unfocused != nullptr ? form.find(unfocused->item) : nullptr;
    painter->setPictureStandIn(item != nullptr && item->is(ObjectClass::bitmap) ? item : nullptr,
                               item != nullptr ? unfocused->picture : Picture());
    const std::vector<render::PixelRect>& areas = painter->paint(form);
    if (areas.empty()) return {};
    Painted painted;
    painted.frame = &painter->frame();
    painted.whole = whole || (areas.size() == 1 && areas.front() == painter->frame().bounds());
    painted.areas = &areas;
    painted.pixels = &painter->encodedAreas();
    return painted;
}

void FramePainter::forget(std::uint16_t window) { painters_.erase(window); }

}  // namespace host::desk
