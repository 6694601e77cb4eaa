#pragma once
// A measure with known advances, so that every width in a test is exact: letters and other
// characters 6 pixels, "i" 2, "m" 10, blanks 3; lines 12 pixels apart, the baseline 9 down.

#include <string_view>
#include <vector>

#include "host/runtime/text/TextMeasure.h"
#include "host/runtime/text/UnicodeText.h"

namespace host::testing {

class KnownMeasure final : public TextMeasure {
public:
    double advance(const Font&, std::string_view text) const override {
        double width = 0;
        const std::vector<std::size_t> starts = characterStarts(text);
        for (std::size_t index = 0; index + 1 < starts.size(); ++index) {
            const std::string_view character = text.substr(starts[index], starts[index + 1] - starts[index]);
            width += character == " " ? 3 : character == "i" ? 2 : character == "m" ? 10 : 6;
        }
        return width;
    }
    FontMetrics metrics(const Font&) const override { return {9, 12}; }
};

}  // namespace host::testing
