// Push buttons: a raised grey face, sunken while the left button is held on it with the
// pointer over it, and a dark frame while it has the focus. The caption is a text inside it.

#include <algorithm>

#include "host/render/Edges.h"
#include "host/render/ObjectDrawing.h"
#include "host/render/Palette.h"
#include "host/runtime/objects/FormInstance.h"

namespace host::render {

bool isButtonHeldDown(const FormInstance& form, const Object& button) {
    const PointerState& pointer = form.pointer();
    if (!button.is(ObjectClass::button) || !pointer.leftDown || pointer.leftCapture.lock().get() != &button) return false;
    return std::any_of(pointer.chain.begin(), pointer.chain.end(),
                       [&](const std::weak_ptr<Object>& object) { return object.lock().get() == &button; });
}

void drawButton(const DrawingContext& context, const Object& button, const PixelRect& rect) {
    cairo_t* cairo = context.cairo;
    fillRect(cairo, rect, palette::buttonFace);
    PixelRect face = rect;
    if (context.hasFocus(button)) {
        strokeInside(cairo, rect, context.scale, palette::darkEdge);
        face = {rect.x + context.scale, rect.y + context.scale, rect.width - 2 * context.scale,
                rect.height - 2 * context.scale};
    }
    if (context.form != nullptr && isButtonHeldDown(*context.form, button)) {
        strokeInside(cairo, face, context.scale, palette::shadowEdge);
    } else {
        drawRaisedEdge(cairo, face, context.scale);
    }
}

}  // namespace host::render
