// Text objects: their text in their font and colours, as their text view lays it out
// (runtime/objects/TextView.h). The selection and the cursor show only while the text has the focus,
// as a desktop shows them; so the marked day of a calendar reads as red digits on the
// calendar's own background. A text whose frame holds more than one line wraps its words in it.

#include "host/render/ObjectDrawing.h"
#include "host/render/TextBlock.h"
#include "host/runtime/objects/Object.h"

namespace host::render {

void drawText(const DrawingContext& context, const Object& text, const PixelRect& rect) {
    if (context.measure == nullptr) return;
    const TextView view = TextView::asShown(text, *context.measure);
    const TextLook look = viewLookOf(text, view, context.hasFocus(text));
    drawTextView(context, text, view, look, rect);
}

}  // namespace host::render
