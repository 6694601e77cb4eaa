/*
 * Supplies the default behaviour of a text measure and a font-free one that gives every character
 * half an em. A derived measure must supply single-text advances; the per-character list is built
 * from them. Each newly constructed measure gets its own paragraph store, as layout keys name font
 * and options but not the measure.
 */
#include "host/runtime/text/TextMeasure.h"

#include <cmath>

#include "host/api/Geometry.h"
#include "host/runtime/text/TextLayout.h"
#include "host/runtime/text/UnicodeText.h"

namespace host {

namespace {

constexpr double twipsPerPoint = 20.0;

// A size of zero or less counts as 8 points.
double emOf(const Font& font) { return (font.size > 0 ? font.size : 8) * twipsPerPoint / twipsPerPixel; }

class EvenTextMeasure final : public TextMeasure {
public:
    double advance(const Font& font, std::string_view text) const override {
        return 0.5 * emOf(font) * static_cast<double>(characterStarts(text).size() - 1);
    }
    FontMetrics metrics(const Font& font) const override {
        // Rounded separately: an em of 16 gives 16 and 20.
        return {static_cast<int>(std::lround(emOf(font))), static_cast<int>(std::lround(1.25 * emOf(font)))};
    }
};

}  // namespace

TextMeasure::TextMeasure() : paragraphLayouts_(std::make_shared<ParagraphLayouts>()) {}

TextMeasure::~TextMeasure() = default;

std::vector<double> TextMeasure::characterAdvances(const Font& font, std::string_view paragraph,
                                                   std::span<const std::size_t> starts) const {
    std::vector<double> advances;
    advances.reserve(starts.empty() ? 0 : starts.size() - 1);
    // Starts 0, 1, 3 give two advances, for bytes [0, 1) and [1, 3); adding one to the index keeps
    // an empty list from wrapping below zero.
    for (std::size_t index = 0; index + 1 < starts.size(); ++index)
        advances.push_back(advance(font, paragraph.substr(starts[index], starts[index + 1] - starts[index])));
    return advances;
}

std::optional<LineShape> TextMeasure::shapeLine(const Font&, std::string_view, std::span<const std::size_t>, bool) const {
    return std::nullopt;
}

std::shared_ptr<const TextMeasure> evenTextMeasure() { return std::make_shared<EvenTextMeasure>(); }

}  // namespace host
