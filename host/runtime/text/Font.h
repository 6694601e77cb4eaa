#pragma once
// How a text is shown: the font it is measured and drawn in, and how its lines stand in their
// area. Objects keep these; the text's measure and layout read them and nothing else of an object.

#include <string>

#include "host/api/Constants.h"

namespace host {

struct Font {
    std::string family = "Arial";
    double size = 8;  // points
    Color color = Black;
    bool bold = false;

    bool operator==(const Font&) const = default;
};

enum class TextAlignment { left, center, right };

}  // namespace host
