#include "host/desk/PatchPixels.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "host/desk/Base64.h"

namespace host::desk {

namespace {

// A frame's pixel (premultiplied ARGB in a word) as the four bytes of a canvas's image data.
void appendRgba(std::uint32_t argb, std::vector<std::uint8_t>& bytes) {
    const std::uint32_t alpha = argb >> 24;
    auto channel = [&](int shift) -> std::uint8_t {
        const std::uint32_t premultiplied = (argb >> shift) & 0xFF;
        if (alpha == 0xFF) return static_cast<std::uint8_t>(premultiplied);
        if (alpha == 0) return 0;
        // Undoes the premultiplication, with half of alpha added to round: 64 at alpha 128 gives
        // (16320 + 64) / 128 = 128. The cap covers a channel larger than its alpha, which would
        // exceed a byte.
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (premultiplied * 255 + alpha / 2) / alpha));
    };
    bytes.push_back(channel(16));
    bytes.push_back(channel(8));
    bytes.push_back(channel(0));
    bytes.push_back(static_cast<std::uint8_t>(alpha));
}

void appendWord(std::uint32_t word, std::vector<std::uint8_t>& bytes) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(word >> shift));
}

void appendChunk(std::string_view type, const std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& png) {
    appendWord(static_cast<std::uint32_t>(data.size()), png);
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    const uLong crc = crc32(0, png.data() + typeAt, static_cast<uInt>(png.size() - typeAt));
    appendWord(static_cast<std::uint32_t>(crc), png);
}

// The area as a PNG made for speed: each row filtered by its left neighbour (text rows are
// runs of one colour, which the filter turns into runs of zeros) and deflated at the fastest
// level; red, green and blue alone where every pixel is opaque, as a form's are. Empty when
// zlib fails.
std::vector<std::uint8_t> fastPngOf(const render::Frame& frame, const render::PixelRect& part) {
    bool opaque = true;
    for (int y = part.y; y < part.bottom() && opaque; ++y)
        for (int x = part.x; x < part.right() && opaque; ++x) opaque = frame.pixel(x, y) >> 24 == 0xFF;
    const std::size_t channels = opaque ? 3 : 4;
    // Written in place into room made once: a patch is some ten thousand pixels.
    std::vector<std::uint8_t> rows((static_cast<std::size_t>(part.width) * channels + 1) * static_cast<std::size_t>(part.height));
    std::uint8_t* out = rows.data();
    std::vector<std::uint8_t> pixel;
    for (int y = part.y; y < part.bottom(); ++y) {
        *out++ = 1;  // the Sub filter
        std::array<std::uint8_t, 4> left{};
        for (int x = part.x; x < part.right(); ++x) {
            const std::uint32_t argb = frame.pixel(x, y);
            std::array<std::uint8_t, 4> rgba{static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                                             static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
            if (!opaque) {  // premultiplied: the colour taken out of its alpha
                pixel.clear();
                appendRgba(argb, pixel);
                std::copy(pixel.begin(), pixel.end(), rgba.begin());
            }
            for (std::size_t channel = 0; channel < channels; ++channel) {
                *out++ = static_cast<std::uint8_t>(rgba[channel] - left[channel]);
                left[channel] = rgba[channel];
            }
        }
    }
    std::vector<std::uint8_t> deflated(compressBound(static_cast<uLong>(rows.size())));
    uLongf deflatedSize = deflated.size();
    if (compress2(deflated.data(), &deflatedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    deflated.resize(deflatedSize);

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    appendWord(static_cast<std::uint32_t>(part.width), header);
    appendWord(static_cast<std::uint32_t>(part.height), header);
    header.insert(header.end(), {8, static_cast<std::uint8_t>(opaque ? 2 : 6), 0, 0, 0});  // 8 bits, RGB or RGBA
    appendChunk("IHDR", header, png);
    appendChunk("IDAT", deflated, png);
    appendChunk("IEND", {}, png);
    return png;
}

}  // namespace

// Below this many bytes of pixels a patch goes as it is: a PNG would save little and cost its
// encoding and the page's decoding.
constexpr std::size_t smallestCompressed = 2048;

render::EncodedArea patchPixelsOf(const render::Frame& frame, const render::PixelRect& area) {
    const render::PixelRect part = area.intersection(frame.bounds());
    const std::size_t rawBytes = static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height) * 4;
    if (rawBytes >= smallestCompressed) {
        std::vector<std::uint8_t> png = fastPngOf(frame, part);
        if (!png.empty() && png.size() < rawBytes) return {std::make_shared<const std::string>(base64Of(png)), true};
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(rawBytes);
    for (int y = part.y; y < part.bottom(); ++y)
        for (int x = part.x; x < part.right(); ++x) appendRgba(frame.pixel(x, y), bytes);
    return {std::make_shared<const std::string>(base64Of(bytes)), false};
}

}  // namespace host::desk
