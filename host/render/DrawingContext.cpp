/*
 * Tells a drawing step whether an object shows the focus and whether an area needs drawing, and
 * wraps the Cairo calls that the drawing of objects shares. Both focus tests give false while the
 * form is drawn as unfocused. The fills leave their colour set as Cairo's source, and a clip lasts
 * until the caller's cairo_restore.
 */
#include "host/render/DrawingContext.h"

#include <algorithm>

#include "host/runtime/objects/FormInstance.h"

namespace host::render {

bool DrawingContext::hasFocus(const Object& object) const {
    return formHasFocus && form != nullptr && form->focus() == &object;
}

bool DrawingContext::holdsFocus(const Object& object) const {
    return formHasFocus && form != nullptr && form->focus() != nullptr && form->focus()->isWithin(object);
}

bool DrawingContext::isWanted(const PixelRect& visibleBounds) const {
    // No list means no restriction, while an empty list makes nothing wanted.
    if (onlyWithin == nullptr) return true;
    for (const PixelRect& area : *onlyWithin)
        if (area.intersects(visibleBounds)) return true;
    return false;
}

void setSourceColor(cairo_t* cairo, Color color) {
    cairo_set_source_rgb(cairo, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0);
}

void fillRect(cairo_t* cairo, const PixelRect& rect, Color color) {
    if (rect.isEmpty()) return;
    setSourceColor(cairo, color);
    // A row of a note drawn again clips away the edges and frames around it: a fill that
    // would leave no pixel is not made (Cairo's own test of the clip costs many times more).
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_clip_extents(cairo, &left, &top, &right, &bottom);
    // Edges that merely touch share no pixel: a rect ending at 10 is skipped for a clip starting
    // at 10.
    if (rect.x >= right || rect.right() <= left || rect.y >= bottom || rect.bottom() <= top) return;
    cairo_rectangle(cairo, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(cairo);
}

void clipTo(cairo_t* cairo, const PixelRect& rect) {
    // A negative size becomes zero, which clips everything away.
    cairo_rectangle(cairo, rect.x, rect.y, std::max(0, rect.width), std::max(0, rect.height));
    cairo_clip(cairo);
}

void strokeInside(cairo_t* cairo, const PixelRect& rect, int thickness, Color color) {
    if (rect.isEmpty()) return;
    // With no inside left, as for a width of 4 at thickness 2, the frame is the whole rect.
    if (2 * thickness >= rect.width || 2 * thickness >= rect.height) return fillRect(cairo, rect, color);
    setSourceColor(cairo, color);
    cairo_rectangle(cairo, rect.x, rect.y, rect.width, rect.height);
    cairo_rectangle(cairo, rect.x + thickness, rect.y + thickness, rect.width - 2 * thickness,
                    rect.height - 2 * thickness);
    // Even-odd leaves the inner rectangle open; winding would fill it. The rule stays in Cairo's
    // state, so it is put back.
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cairo);
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_WINDING);
}

}  // namespace host::render
