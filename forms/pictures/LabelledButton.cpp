/*
 * Places a word and an optional symbol on a button face, using one layout calculation both to test
 * the fit and to draw. Call whyItDoesNotFit first for the intended size, because the drawing
 * function centres whatever it holds without testing it. That function owns its label and shares
 * ownership of the symbol's canvas.
 */
#include "forms/pictures/LabelledButton.h"

#include <cmath>

namespace pictures {

namespace {

// The face inside the border and the bevel, and the word as on the delivered buttons: 10
// pixels bold, its baseline 7 pixels above the bottom edge, its capitals about 8 high.
constexpr int faceInset = 4;
constexpr double wordSize = 10;
constexpr int wordBaselineFromBottom = 7;
constexpr int wordHeight = 8;
constexpr int symbolGap = 3;  // between the symbol and the tops of the letters

struct Layout {
    int wordBaseline;
    int symbolTop;
    int symbolBottom;  // the last row the symbol may use
};

// With a symbol, a height of 39 gives baseline 32 and symbol rows 4 to 21. Without one the
// baseline is 23, and the symbol rows 0 to -1 stand for no room.
Layout layoutOf(const LabelledButton& button, int height) {
    if (!button.symbol) return {(height + wordHeight) / 2, 0, -1};
    const int baseline = height - wordBaselineFromBottom;
    return {baseline, faceInset, baseline - wordHeight - symbolGap};
}

}  // namespace

std::string whyItDoesNotFit(const LabelledButton& button, int width, int height) {
    const int faceWidth = width - 2 * faceInset;
    // Measuring draws nothing, so one pixel is enough. Size and weight must match those in
    // labelledContent.
    Canvas measuring(1, 1, silver);
    const double wordWidth = measuring.textWidth(button.label, wordSize, true);
    // The message rounds up so that the width it reports exceeds the face: 55.2 on a face of 55
    // reads as 56.
    if (wordWidth > faceWidth)
        return "the label \"" + button.label + "\" is " + std::to_string(static_cast<int>(std::ceil(wordWidth))) +
               " pixels wide and the face of a button " + std::to_string(width) + " wide holds " +
               std::to_string(faceWidth);
    if (!button.symbol) {
        if (height < wordHeight + 2 * faceInset) return "a button " + std::to_string(height) + " high holds no word";
        return {};
    }
    const Layout layout = layoutOf(button, height);
    // Negative on a low button: height 20 gives rows 4 to 2, so -1. Any symbol is then refused,
    // and the message shows 0.
    const int room = layout.symbolBottom - layout.symbolTop + 1;
    if (button.symbol->width() > faceWidth || button.symbol->height() > room)
        return "the symbol is " + std::to_string(button.symbol->width()) + "x" + std::to_string(button.symbol->height()) +
               " pixels and a button of this size has room for " + std::to_string(faceWidth) + "x" +
               std::to_string(std::max(room, 0)) + " above its word";
    return {};
}

ButtonContent labelledContent(LabelledButton button) {
    return [button = std::move(button)](Canvas& canvas, int dx, int dy) {
        const Layout layout = layoutOf(button, canvas.height());
        if (button.symbol) {
            const int room = layout.symbolBottom - layout.symbolTop + 1;
            const int x = (canvas.width() - button.symbol->width()) / 2;
            // A symbol 16 high in 18 rows starts at row 5; an odd pixel left over goes below.
            const int y = layout.symbolTop + (room - button.symbol->height()) / 2;
            // The symbol is shared, not copied, so a later change to its canvas shows on buttons
            // drawn afterwards.
            canvas.paste(*button.symbol, x + dx, y + dy);
        }
        canvas.text(button.label, canvas.width() / 2.0 + dx, layout.wordBaseline + dy, wordSize, true, black);
    };
}

}  // namespace pictures
