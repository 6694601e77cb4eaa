#pragma once
// The transcript lines that the `show` commands print, made from plain values.

#include <string>
#include <string_view>
#include <vector>

#include "host/api/Geometry.h"
#include "host/api/Picture.h"
#include "host/api/StateReport.h"

namespace host::play {

// `text OBJ`, then "| " and each line; lines break at "\r", and a "\r" at the very end
// starts no further line.
std::vector<std::string> textLines(std::string_view written, std::string_view text);

// `item NAME CODE`, `item NAME stored` or `item NAME empty`, from the picture's tag.
std::string itemLine(std::string_view name, const Picture& picture);

// libfocus, pressed, default, then the active items sorted by group without regard to case.
std::vector<std::string> stateLines(FormItemState state);

std::string lineLine(std::string_view written, Point start, Point end);
std::string scrollLine(std::string_view written, Point scroll);
// `edit OBJ caret=C anchor=A top=T`: cursor and marker in code points from the start of the
// value, and the first visual line (memo) or first character (one-line field) in view.
std::string editLine(std::string_view written, std::int32_t caret, std::int32_t anchor, std::int32_t top);

// Whether a name reads as an item: "ovx" followed by three digits.
bool isItemName(std::string_view name);

}  // namespace host::play
