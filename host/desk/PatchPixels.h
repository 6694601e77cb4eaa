#pragma once
// A patch as the page draws it: the area's pixels as red, green, blue and alpha bytes, row by
// row, which the page puts in its canvas as they are, or, where that is smaller, a PNG of the
// area (rows of text compress well; a small patch is not worth the encoding). In base64.

#include "host/render/Frame.h"
#include "host/render/LookCache.h"

namespace host::desk {

render::EncodedArea patchPixelsOf(const render::Frame& frame, const render::PixelRect& area);

}  // namespace host::desk
