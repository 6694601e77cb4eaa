#pragma once
// Pictures of forms: a whole form drawn at once into a fresh frame, and frames as PNG.

#include <cstdint>
#include <vector>

#include "host/render/Frame.h"

namespace host {
class FormInstance;
}

namespace host::render {

// The form as it stands, at scale 1 (15 twips to the pixel) or 2 (twice as many pixels each
// way). Leaves the form's changed marks alone.
Frame renderForm(const FormInstance& form, int scale);

// The frame, or the part of it in area, as PNG bytes; empty when Cairo cannot encode it.
std::vector<std::uint8_t> encodePng(const Frame& frame);
std::vector<std::uint8_t> encodePng(const Frame& frame, const PixelRect& area);

}  // namespace host::render
