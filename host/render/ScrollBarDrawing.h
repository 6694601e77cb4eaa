#pragma once
// A vertical scroll bar in the host's classic look: raised arrow buttons at its ends, a
// dithered track and a raised thumb, its parts placed by the host (runtime/objects/TextView.h).

#include "host/render/DrawingContext.h"
#include "host/runtime/objects/TextView.h"

namespace host::render {

// The parts are in form pixels; they are drawn at the context's scale.
void drawScrollBar(const DrawingContext& context, const ScrollBar& parts);

}  // namespace host::render
