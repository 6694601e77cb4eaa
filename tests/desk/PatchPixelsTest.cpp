// The pixels of a patch as they travel to the page: a PNG where that is smaller than the pixels
// as they are (a row of text), the pixels themselves where it is not (a small patch, noise).

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/desk/screen/PatchPixels.h"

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

std::vector<std::uint8_t> fromBase64(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        return c == '+' ? 62 : 63;
    };
    std::vector<std::uint8_t> bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        bits = bits << 6 | static_cast<std::uint32_t>(value(c));
        if ((count += 6) >= 8) bytes.push_back(static_cast<std::uint8_t>(bits >> (count -= 8)));
    }
    return bytes;
}

// The pixels of a PNG as Cairo reads it (premultiplied ARGB); empty when it is no PNG.
render::Frame decodedPng(const std::vector<std::uint8_t>& png) {
    struct Reader {
        const std::vector<std::uint8_t>* bytes;
        std::size_t at = 0;
    } reader{&png};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* from = static_cast<Reader*>(closure);
            if (from->at + length > from->bytes->size()) return CAIRO_STATUS_READ_ERROR;
            std::copy_n(from->bytes->data() + from->at, length, data);
            from->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    render::Frame frame;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        frame.width = cairo_image_surface_get_width(surface);
        frame.height = cairo_image_surface_get_height(surface);
        frame.stride = frame.width * 4;
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < frame.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            frame.pixels.insert(frame.pixels.end(), row, row + frame.width);
        }
    }
    cairo_surface_destroy(surface);
    return frame;
}

// Opaque strokes of a colour that is no grey, as a selected or coloured text shows.
render::Frame colouredRowOfText(int width, int height) {
    render::Frame frame = rowOfText(width, height);
    for (std::uint32_t& pixel : frame.pixels)
        if (pixel != 0xFFFFFFFFu) pixel = 0xFF2050A0u;
    return frame;
}

// Half-transparent strokes on a half-transparent ground.
render::Frame translucentRowOfText(int width, int height) {
    render::Frame frame = rowOfText(width, height);
    for (std::uint32_t& pixel : frame.pixels) pixel = pixel == 0xFFFFFFFFu ? 0x80808080u : 0x80101010u;
    return frame;
}

// A row of text with one pixel of its own, far from the start of the area sent (the last
// pixel of the area's last row): the PNG's colours must say that pixel too.
render::Frame rowOfTextWithOnePixel(int width, int height, const render::PixelRect& area, std::uint32_t pixel) {
    render::Frame frame = rowOfText(width, height);
    frame.pixels[static_cast<std::size_t>(area.bottom() - 1) * width + static_cast<std::size_t>(area.right() - 1)] = pixel;
    return frame;
}

// Whether two premultiplied pixels show alike: the same alpha, and each colour within the
// rounding that taking the alpha out and putting it back leaves.
bool alike(std::uint32_t one, std::uint32_t other, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((one >> shift) & 0xFF) - static_cast<int>((other >> shift) & 0xFF)) > tolerance)
            return false;
    return (one >> 24) == (other >> 24);
}

TEST(PatchPixels, ARowOfTextGoesAsAPngAndWhatIsNotWorthItAsItsPixels) {
    constexpr std::string_view pngSignature = "iVBORw0KGgo";  // the PNG signature in base64
    struct Case {
        const char* what;
        render::Frame frame;
        render::PixelRect area;
        bool png;
        int colourType = 0;  // of the PNG: 0 grey, 2 red-green-blue, 6 with alpha
    };
    const Case cases[] = {
        {"a row of text the width of a note", rowOfText(400, 16), {0, 0, 400, 16}, true, 0},
        {"a character and the caret", rowOfText(400, 16), {140, 2, 8, 12}, false},
        {"pixels that do not compress", noise(100, 30), {0, 0, 100, 30}, false},
        {"an area reaching past the frame", rowOfText(40, 16), {30, 0, 20, 16}, false},
        {"a row of coloured text", colouredRowOfText(400, 16), {0, 0, 400, 16}, true, 2},
        {"a translucent row of text", translucentRowOfText(400, 16), {0, 0, 400, 16}, true, 6},
        {"a row of text inside a larger frame", rowOfText(400, 40), {37, 11, 300, 16}, true, 0},
        {"a grey row with one coloured pixel", rowOfTextWithOnePixel(400, 40, {37, 11, 300, 16}, 0xFF2050A0u),
         {37, 11, 300, 16}, true, 2},
        {"an opaque row with one translucent pixel", rowOfTextWithOnePixel(400, 40, {37, 11, 300, 16}, 0x80404040u),
         {37, 11, 300, 16}, true, 6},
    };
    // One encoder for all, as the desk has it: what one patch leaves in it must not reach the next.
    PatchEncoder encoder;
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.what);
        const render::EncodedArea encoded = encoder.encode(sample.frame, sample.area);
        const render::PixelRect part = sample.area.intersection(sample.frame.bounds());
        const std::size_t rawBytes = static_cast<std::size_t>(part.width) * part.height * 4;
        ASSERT_NE(encoded.text, nullptr);
        EXPECT_EQ(encoded.png, sample.png);
        if (sample.png) {
            EXPECT_TRUE(encoded.text->starts_with(pngSignature));
            EXPECT_LT(encoded.text->size() * 4, base64Length(rawBytes)) << "a PNG hardly smaller";
            const std::vector<std::uint8_t> png = fromBase64(*encoded.text);
            ASSERT_GT(png.size(), 25u);
            EXPECT_EQ(png[25], sample.colourType) << "the PNG's colour type (byte 25, in its header)";
            EXPECT_EQ(*encoded.text, *PatchEncoder().encode(sample.frame, sample.area).text)
                << "differs from a fresh encoder's";
            // The page draws what the PNG holds: the area's pixels, exactly where they are opaque.
            const render::Frame decoded = decodedPng(png);
            ASSERT_EQ(decoded.width, part.width);
            ASSERT_EQ(decoded.height, part.height);
            int unlike = 0;
            for (int y = 0; y < part.height; ++y)
                for (int x = 0; x < part.width; ++x) {
                    const std::uint32_t original = sample.frame.pixel(part.x + x, part.y + y);
                    unlike += alike(decoded.pixel(x, y), original, (original >> 24) == 0xFF ? 0 : 1) ? 0 : 1;
                }
            EXPECT_EQ(unlike, 0);
        } else {
            EXPECT_EQ(encoded.text->size(), base64Length(rawBytes));
        }
    }
}

// A frame of one colour: any area of it holds the same pixels as any other area of as many.
render::Frame plain(int width, int height) {
    return {width, height, width * 4, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0xFFFFFFFFu)};
}

// An area that shows again what it showed, after other patches, goes as it went then; an area
// that shows anything else, however little, goes as it shows now.
TEST(PatchPixels, AnAreaShowingAgainWhatItShowedGoesAsItWentThen) {
    const render::PixelRect note{37, 11, 300, 16};
    struct Case {
        const char* what;
        render::Frame first;
        render::PixelRect firstArea;
        render::Frame again;
        render::PixelRect againArea;
        bool kept;
    };
    const Case cases[] = {
        {"the same pixels again", rowOfText(400, 40), note, rowOfText(400, 40), note, true},
        {"a pixel changed outside the area", rowOfText(400, 40), note,
         rowOfTextWithOnePixel(400, 40, {37, 11, 301, 28}, 0xFF2050A0u), note, true},
        {"the area's last pixel changed", rowOfText(400, 40), note,
         rowOfTextWithOnePixel(400, 40, note, 0xFF202020u), note, false},
        {"the area's first pixel changed", rowOfText(400, 40), note,
         rowOfTextWithOnePixel(400, 40, {37, 11, 1, 1}, 0xFF808080u), note, false},
        {"as many pixels alike in an area of another shape", plain(800, 40), {0, 0, 400, 16}, plain(800, 40),
         {0, 0, 800, 8}, false},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.what);
        PatchEncoder encoder;
        const render::EncodedArea first = encoder.encode(sample.first, sample.firstArea);
        // Another note shown in between, in the same place.
        encoder.encode(colouredRowOfText(400, 40), sample.againArea);
        const render::EncodedArea again = encoder.encode(sample.again, sample.againArea);
        ASSERT_NE(again.text, nullptr);
        const render::EncodedArea fresh = PatchEncoder().encode(sample.again, sample.againArea);
        EXPECT_EQ(*again.text, *fresh.text) << "differs from a fresh encoder's";
        EXPECT_EQ(again.png, fresh.png);
        EXPECT_EQ(again.text == first.text, sample.kept) << "the first patch's text sent again";
    }
}

// Notes switched among, more of them than the encoder keeps patches for: each patch says the
// note it shows, whichever patches were kept, let go or taken again.
TEST(PatchPixels, PatchesOfManyNotesSwitchedAmongEachSayTheirOwnNote) {
    const render::PixelRect note{37, 11, 300, 16};
    std::vector<render::Frame> notes;
    for (int index = 0; index < 12; ++index)
        notes.push_back(rowOfTextWithOnePixel(400, 40, {37, 11, 300 - index, 16}, 0xFF000000u + 0x1000u * index));
    std::vector<std::string> fresh;
    for (const render::Frame& frame : notes) fresh.push_back(*PatchEncoder().encode(frame, note).text);
    PatchEncoder encoder;
    const int order[] = {0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 11, 5, 1, 1, 10, 2, 0};
    for (int index : order) {
        SCOPED_TRACE("note " + std::to_string(index));
        EXPECT_EQ(*encoder.encode(notes[static_cast<std::size_t>(index)], note).text, fresh[static_cast<std::size_t>(index)]);
    }
}

}  // namespace
}  // namespace host::desk
