// Text objects: their text in their font and colours. The selection and the cursor show only
// while the text has the focus, as a desktop shows them; so the marked day of a calendar
// reads as red digits on the calendar's own background. A text whose frame holds more than
// one line wraps its words in it.

#include "host/render/ObjectDrawing.h"
#include "host/render/TextBlock.h"
#include "host/runtime/Object.h"

namespace host::render {

void drawText(const DrawingContext& context, const Object& text, const PixelRect& rect) {
    TextBlock block = textBlockOf(text);
    // A push button's caption stands in the middle of its face.
    block.centredVertically = text.parent != nullptr && text.parent->is(classes::button);
    block.wrapsWords = true;
    if (context.hasFocus(text)) {
        block.selectionBegin = text.selectionBegin();
        block.selectionEnd = text.selectionEnd();
        block.cursor = static_cast<std::size_t>(std::max(0, text.cursorPosition));
    }
    drawTextBlock(context, rect, block);
}

}  // namespace host::render
