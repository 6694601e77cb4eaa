#include "host/desk/PatchPixels.h"

#include <vector>

#include "host/desk/Base64.h"
#include "host/render/FormRenderer.h"

namespace host::desk {

namespace {

// A frame's pixel (premultiplied ARGB in a word) as the four bytes of a canvas's image data.
void appendRgba(std::uint32_t argb, std::vector<std::uint8_t>& bytes) {
    const std::uint32_t alpha = argb >> 24;
    auto channel = [&](int shift) -> std::uint8_t {
        const std::uint32_t premultiplied = (argb >> shift) & 0xFF;
        if (alpha == 0xFF) return static_cast<std::uint8_t>(premultiplied);
        if (alpha == 0) return 0;
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (premultiplied * 255 + alpha / 2) / alpha));
    };
    bytes.push_back(channel(16));
    bytes.push_back(channel(8));
    bytes.push_back(channel(0));
    bytes.push_back(static_cast<std::uint8_t>(alpha));
}

}  // namespace

// Below this many bytes of pixels a patch goes as it is: a PNG would save little and cost its
// encoding and the page's decoding.
constexpr std::size_t smallestCompressed = 2048;

render::EncodedArea patchPixelsOf(const render::Frame& frame, const render::PixelRect& area) {
    const render::PixelRect part = area.intersection(frame.bounds());
    const std::size_t rawBytes = static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height) * 4;
    if (rawBytes >= smallestCompressed) {
        std::vector<std::uint8_t> png = render::encodePng(frame, part);
        if (!png.empty() && png.size() < rawBytes) return {std::make_shared<const std::string>(base64Of(png)), true};
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(rawBytes);
    for (int y = part.y; y < part.bottom(); ++y)
        for (int x = part.x; x < part.right(); ++x) appendRgba(frame.pixel(x, y), bytes);
    return {std::make_shared<const std::string>(base64Of(bytes)), false};
}

}  // namespace host::desk
