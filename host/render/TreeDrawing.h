#pragma once
// The walk over a form's tree that draws it: back to front in child order, each object
// clipped to its own rectangle and to its containers', its contents after it; a table frame's
// row template once for each row it shows.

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

// What an object covers of the frame, clipped to its containers; empty when nothing of it
// shows. The walk of FormPainter uses this to find what a change touches.
struct VisibleObject {
    const Object* object = nullptr;
    PixelRect bounds;
    // The table frame whose row copies draw the object; nullptr outside a table frame.
    const Object* drawnByFrame = nullptr;
};
std::vector<VisibleObject> visibleObjectsOf(const FormInstance& form, int scale);

}  // namespace host::render
