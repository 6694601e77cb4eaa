/*
 * Makes the functions that draw a button's face. Each one passes the same dx and dy to small
 * drawing helpers, so symbol, key name and word shift together when the button is pressed. Symbols
 * and key names stand at fixed coordinates; only the word takes its centre from the canvas width.
 * The returned functions refer to no outside state and can be kept and called for many canvases.
 */
#include "forms/pictures/ButtonContents.h"

#include <string>

namespace pictures {

namespace {

// The layout of every button face: a drawing at the top left, a key name at the top right,
// the word centred below.
constexpr double wordBaseline = 32;
constexpr double wordSize = 10;
constexpr double keyNameCentreX = 48;
constexpr double keyNameBaseline = 16;
constexpr double keyNameSize = 8;

void word(Canvas& canvas, int dx, int dy, const std::string& text) {
    canvas.text(text, canvas.width() / 2.0 + dx, wordBaseline + dy, wordSize, true, black);
}

void keyName(Canvas& canvas, int dx, int dy, const std::string& text) {
    canvas.text(text, keyNameCentreX + dx, keyNameBaseline + dy, keyNameSize, false, black);
}

void greenTick(Canvas& canvas, int dx, int dy) {
    // One path of three points, so that the mitre join fills the corner at 13, 17.
    canvas.stroke({{9.0 + dx, 12.0 + dy}, {13.0 + dx, 17.0 + dy}, {21.0 + dx, 6.0 + dy}}, 3, green);
}

void redCross(Canvas& canvas, int dx, int dy) {
    // Two strokes, since a single path would also draw a line from the end of one arm to the start
    // of the other.
    canvas.stroke({{9.0 + dx, 6.0 + dy}, {20.0 + dx, 17.0 + dy}}, 3, red);
    canvas.stroke({{20.0 + dx, 6.0 + dy}, {9.0 + dx, 17.0 + dy}}, 3, red);
}

// The key Enter: down from the top right, then left to an arrow head.
void enterArrow(Canvas& canvas, int dx, int dy) {
    // Both lines include the pixel 54, 14, which closes the corner. The arrow head comes last and
    // covers the left end of the shaft.
    canvas.vertical(54 + dx, 6 + dy, 14 + dy, black);
    canvas.horizontal(42 + dx, 54 + dx, 14 + dy, black);
    canvas.polygon({{41.5 + dx, 14.5 + dy}, {45.5 + dx, 10.5 + dy}, {45.5 + dx, 18.5 + dy}}, black, black);
}

// A folder whose front flap falls open, with an arrow rising out of it.
void openingFolder(Canvas& canvas, int dx, int dy) {
    // The back is drawn first: the flap shares its bottom edge at 19.5 and has to cover its lower
    // part.
    canvas.polygon({{7.5 + dx, 8.5 + dy}, {11.5 + dx, 8.5 + dy}, {12.5 + dx, 9.5 + dy}, {19.5 + dx, 9.5 + dy},
                    {19.5 + dx, 19.5 + dy}, {7.5 + dx, 19.5 + dy}},
                   olive, black);
    canvas.polygon({{10.5 + dx, 13.5 + dy}, {24.5 + dx, 13.5 + dy}, {19.5 + dx, 19.5 + dy}, {7.5 + dx, 19.5 + dy}},
                   yellow, black);
    canvas.stroke({{17.0 + dx, 11.0 + dy}, {22.0 + dx, 5.0 + dy}}, 1, navy);
    canvas.polygon({{23.5 + dx, 3.5 + dy}, {23.5 + dx, 8.5 + dy}, {18.5 + dx, 3.5 + dy}}, navy, navy);
}

void questionMark(Canvas& canvas, int dx, int dy) {
    canvas.disc({14.5 + dx, 12.5 + dy}, 8, yellow, black);
    // The text is centred across only; the baseline, 5.5 below the disc's centre, brings the sign
    // to the middle in height.
    canvas.text("?", 14.5 + dx, 18.0 + dy, 15, true, navy);
}

}  // namespace

ButtonContent okContent(bool withEnterArrow) {
    // The flag is captured by value because the function is called after okContent has returned.
    return [withEnterArrow](Canvas& canvas, int dx, int dy) {
        greenTick(canvas, dx, dy);
        if (withEnterArrow) enterArrow(canvas, dx, dy);
        word(canvas, dx, dy, "Ok");
    };
}

ButtonContent cancelContent() {
    return [](Canvas& canvas, int dx, int dy) {
        redCross(canvas, dx, dy);
        keyName(canvas, dx, dy, "Esc");
        word(canvas, dx, dy, "Cancel");
    };
}

ButtonContent openContent() {
    return [](Canvas& canvas, int dx, int dy) {
        openingFolder(canvas, dx, dy);
        word(canvas, dx, dy, "Open");
    };
}

ButtonContent helpContent() {
    return [](Canvas& canvas, int dx, int dy) {
        questionMark(canvas, dx, dy);
        keyName(canvas, dx, dy, "F1");
        word(canvas, dx, dy, "Help");
    };
}

}  // namespace pictures
