#pragma once
// The walk over a form's tree that draws it: back to front in child order, each object
// clipped to its own rectangle and to its containers', its contents after it; a table frame's
// row template once for each row it shows. Its steps serve a painter that draws objects one
// by one as well.

#include "host/render/DrawingContext.h"

namespace host {
class FormInstance;
class Object;
}  // namespace host

namespace host::render {

// The size of a form's frame at scale.
PixelRect frameBoundsOf(const FormInstance& form, int scale);

// Draws the page of form and everything on it (only what meets context.onlyWithin, if set).
void drawForm(const DrawingContext& context, const FormInstance& form);

// An object's own rectangle in frame pixels; its container's top left corner is at
// containerOrigin on the page, in twips.
PixelRect objectPixels(const Object& object, Point containerOrigin, int scale);

// The look of one object alone, in its rectangle, without its contents.
void drawObjectLook(const DrawingContext& context, const Object& object, const PixelRect& rect);

// An object and everything inside it, clipped to visibleArea (what its containers leave of it).
void drawSubtree(const DrawingContext& context, const Object& object, Point containerOrigin, const PixelRect& visibleArea);

}  // namespace host::render
