#pragma once
// The frame's pixel geometry, shared with the host's text layout (runtime/objects/PixelGeometry.h).

#include "host/runtime/objects/PixelGeometry.h"

namespace host::render {

using host::formPixelsFromTwips;
using host::framePixelMiddle;
using host::framePixels;
using host::PixelRect;

}  // namespace host::render
