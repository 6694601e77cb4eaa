#include "forms/pictures/ItemLooks.h"

namespace pictures {

bool isOn(Look look) { return look == Look::on || look == Look::onWithFocus; }
bool hasFocus(Look look) { return look == Look::offWithFocus || look == Look::onWithFocus; }

namespace {

// The four edges of a bevelled face: light on the top and left, dark on the bottom and right
// when raised; the other way round when sunken.
struct Bevel {
    Color topLeft;
    Color bottomRight;
};
constexpr Bevel raised{white, gray};
constexpr Bevel sunken{gray, white};

}  // namespace

// The tab's own rectangle: an off tab stands two pixels back from the page's edge and one
// pixel in from each neighbour; an on tab fills its whole picture up to the page.
void drawSideTab(Canvas& canvas, Look look) {
    const bool on = isOn(look);
    const int width = canvas.width(), height = canvas.height();
    const int top = on ? 0 : 1, bottom = on ? height - 1 : height - 2;
    const int right = on ? width - 1 : width - 3;
    const Color face = on ? white : silver;
    const Bevel bevel = look == Look::pressed ? sunken : raised;

    canvas.fill(0, top, right, bottom - top + 1, face);
    // Outline with rounded corners on the right, away from the page.
    canvas.horizontal(0, right - 2, top, black);
    canvas.horizontal(0, right - 2, bottom, black);
    canvas.point(right - 1, top + 1, black);
    canvas.point(right - 1, bottom - 1, black);
    canvas.vertical(right, top + 2, bottom - 2, black);
    // The bevel inside the outline; an on tab is flat white so that it merges with its page.
    if (!on) {
        canvas.horizontal(1, right - 2, top + 1, bevel.topLeft);
        canvas.horizontal(1, right - 2, bottom - 1, bevel.bottomRight);
        canvas.vertical(right - 1, top + 2, bottom - 2, bevel.bottomRight);
        // Not joined: the page's border runs on along the tab's left edge.
        canvas.vertical(0, top, bottom, black);
        canvas.vertical(1, top + 1, bottom - 1, bevel.topLeft);
    }
    if (hasFocus(look)) canvas.dottedRectangle(11, top + 2, right - 13, bottom - top - 3, black);
}

void drawTopTab(Canvas& canvas, Look look) {
    const bool on = isOn(look);
    const int width = canvas.width(), height = canvas.height();
    const int left = on ? 0 : 1, right = on ? width - 1 : width - 2;
    const int top = on ? 0 : 2, bottom = height - 1;
    const Color face = on ? white : silver;
    const Bevel bevel = look == Look::pressed ? sunken : raised;

    canvas.fill(left, top, right - left + 1, bottom - top + 1, face);
    // Outline with rounded top corners; open at the bottom, toward the page.
    canvas.horizontal(left + 2, right - 2, top, black);
    canvas.point(left + 1, top + 1, black);
    canvas.point(right - 1, top + 1, black);
    canvas.vertical(left, top + 2, bottom, black);
    canvas.vertical(right, top + 2, bottom, black);
    if (!on) {
        canvas.horizontal(left + 2, right - 2, top + 1, bevel.topLeft);
        canvas.vertical(left + 1, top + 2, bottom - 1, bevel.topLeft);
        canvas.vertical(right - 1, top + 2, bottom - 1, bevel.bottomRight);
        // Not joined: the page's border runs on under the tab.
        canvas.horizontal(0, width - 1, bottom, black);
    }
    if (hasFocus(look)) canvas.dottedRectangle(left + 3, top + 3, right - left - 5, bottom - top - 4, black);
}

void drawPushButton(Canvas& canvas, Look look, const ButtonContent& content) {
    const int width = canvas.width(), height = canvas.height();
    const int right = width - 1, bottom = height - 1;
    const int border = isOn(look) ? 2 : 1;  // the default button's heavy border
    const bool pressed = look == Look::pressed;

    canvas.fill(0, 0, width, height, silver);
    for (int ring = 0; ring < border; ++ring) {
        canvas.horizontal(1 + ring, right - 1 - ring, ring, black);
        canvas.horizontal(1 + ring, right - 1 - ring, bottom - ring, black);
        canvas.vertical(ring, 1 + ring, bottom - 1 - ring, black);
        canvas.vertical(right - ring, 1 + ring, bottom - 1 - ring, black);
    }
    const int inner = border, innerRight = right - border, innerBottom = bottom - border;
    if (pressed) {
        canvas.horizontal(inner, innerRight, inner, gray);
        canvas.vertical(inner, inner, innerBottom, gray);
    } else {
        for (int step = 0; step < 2; ++step) {
            canvas.horizontal(inner + step, innerRight - step, inner + step, white);
            canvas.vertical(inner + step, inner + step, innerBottom - step, white);
            canvas.horizontal(inner + step, innerRight - step, innerBottom - step, gray);
            canvas.vertical(innerRight - step, inner + step, innerBottom - step, gray);
        }
    }
    const int shift = pressed ? 1 : 0;
    content(canvas, shift, shift);
    if (hasFocus(look)) canvas.dottedRectangle(5, 4, width - 10, height - 8, black);
}

}  // namespace pictures
