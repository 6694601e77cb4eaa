/*
 * Estimates text sizes by counting characters; of the font, only its size matters.
 */
#include "host/runtime/TextMeasure.h"

#include <cmath>

#include "host/runtime/UnicodeText.h"

namespace host {

namespace {

constexpr double twipsPerPoint = 20.0;

// Size 12 gives 12 * 20 / 15 = 16 pixels; a size of zero or less counts as 8.
double emOf(const Font& font) { return (font.size > 0 ? font.size : 8) * twipsPerPoint / twipsPerPixel; }

class EvenTextMeasure final : public TextMeasure {
public:
    double advance(const Font& font, std::string_view text) const override {
        // characterStarts also lists the text's end, hence the minus one.
        return 0.5 * emOf(font) * static_cast<double>(characterStarts(text).size() - 1);
    }
    FontMetrics metrics(const Font& font) const override {
        return {static_cast<int>(std::lround(emOf(font))), static_cast<int>(std::lround(1.25 * emOf(font)))};
    }
};

}  // namespace

std::shared_ptr<const TextMeasure> evenTextMeasure() { return std::make_shared<EvenTextMeasure>(); }

}  // namespace host
