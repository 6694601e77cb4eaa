#pragma once
// The colours of the host's own looks (0xRRGGBB), in the manner of a classic desktop.

#include "host/api/Constants.h"

namespace host::render::palette {

inline constexpr Color pageBackground = 0xC0C0C0;  // light grey, the colour of a form's page
inline constexpr Color buttonFace = 0xC0C0C0;
inline constexpr Color lightEdge = 0xFFFFFF;   // the lit side of a raised or sunken edge
inline constexpr Color shadowEdge = 0x808080;  // the shaded side
inline constexpr Color darkEdge = 0x000000;    // the outer shaded side of a raised face
inline constexpr Color faintEdge = 0xDFDFDF;   // the inner lit side of a sunken edge
inline constexpr Color boxFrame = 0x000000;
inline constexpr Color editBackground = 0xFFFFFF;
inline constexpr Color selectionBackground = 0x000080;  // selected text and the current row
inline constexpr Color selectionText = 0xFFFFFF;
inline constexpr Color inactiveRowBackground = 0xC0C0C0;  // the current row of a list without focus
inline constexpr Color textCursor = 0x000000;

}  // namespace host::render::palette
