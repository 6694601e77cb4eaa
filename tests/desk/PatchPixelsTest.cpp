// The pixels of a patch as they travel to the page: a PNG where that is smaller than the pixels
// as they are (a row of text), the pixels themselves where it is not (a small patch, noise).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/desk/PatchPixels.h"

namespace host::desk {
namespace {

// Opaque white with dark strokes every few pixels, as a row of text looks.
render::Frame rowOfText(int width, int height) {
    render::Frame frame{width, height, width * 4, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.pixels[static_cast<std::size_t>(y) * width + x] = (x % 7 == 2 && y > 2 && y < height - 3) ? 0xFF202020u : 0xFFFFFFFFu;
    return frame;
}

// Every byte of every pixel at random, alpha too: nothing for a PNG to save.
render::Frame noise(int width, int height) {
    render::Frame frame{width, height, width * 4, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    std::uint32_t seed = 1;
    for (std::uint32_t& pixel : frame.pixels) {
        const std::uint32_t alpha = (seed = seed * 1664525u + 1013904223u) >> 24;
        const std::uint32_t grey = ((seed = seed * 1664525u + 1013904223u) >> 24) * alpha / 255;
        pixel = alpha << 24 | grey << 16 | (grey ^ 0x15) % (alpha + 1) << 8 | grey / 2;
    }
    return frame;
}

std::size_t base64Length(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

TEST(PatchPixels, ARowOfTextGoesAsAPngAndWhatIsNotWorthItAsItsPixels) {
    constexpr std::string_view pngSignature = "iVBORw0KGgo";  // the PNG signature in base64
    struct Case {
        const char* what;
        render::Frame frame;
        render::PixelRect area;
        bool png;
    };
    const Case cases[] = {
        {"a row of text the width of a note", rowOfText(400, 16), {0, 0, 400, 16}, true},
        {"a character and the caret", rowOfText(400, 16), {140, 2, 8, 12}, false},
        {"pixels that do not compress", noise(100, 30), {0, 0, 100, 30}, false},
        {"an area reaching past the frame", rowOfText(40, 16), {30, 0, 20, 16}, false},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.what);
        const render::EncodedArea encoded = patchPixelsOf(sample.frame, sample.area);
        const render::PixelRect part = sample.area.intersection(sample.frame.bounds());
        const std::size_t rawBytes = static_cast<std::size_t>(part.width) * part.height * 4;
        ASSERT_NE(encoded.text, nullptr);
        EXPECT_EQ(encoded.png, sample.png);
        if (sample.png) {
            EXPECT_TRUE(encoded.text->starts_with(pngSignature));
            EXPECT_LT(encoded.text->size() * 4, base64Length(rawBytes)) << "a PNG hardly smaller";
        } else {
            EXPECT_EQ(encoded.text->size(), base64Length(rawBytes));
        }
    }
}

}  // namespace
}  // namespace host::desk
