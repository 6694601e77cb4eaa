#pragma once
// A patch as the page draws it without decoding a picture: the area's pixels as red, green,
// blue and alpha bytes, row by row, in base64 (the page puts them in its canvas as they are).

#include <memory>
#include <string>

#include "host/render/Frame.h"

namespace host::desk {

std::shared_ptr<const std::string> rgbaBase64Of(const render::Frame& frame, const render::PixelRect& area);

}  // namespace host::desk
