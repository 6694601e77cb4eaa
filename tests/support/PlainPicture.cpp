#include "support/PlainPicture.h"

#include "host/api/Picture.h"

namespace olva::test {

std::vector<std::uint8_t> pngOfSize(int width, int height, std::uint32_t argb) {
    auto pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb);
    return host::Picture::fromPixels(width, height, std::move(pixels)).pngBytes();
}

std::vector<std::uint8_t> pngHeaderOfSize(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = pngOfSize(1, 1);
    // The IHDR chunk follows the 8 bytes of signature and its own length and type.
    for (int byte = 0; byte < 4; ++byte) {
        png[16 + byte] = static_cast<std::uint8_t>(width >> (24 - 8 * byte));
        png[20 + byte] = static_cast<std::uint8_t>(height >> (24 - 8 * byte));
    }
    png.resize(8 + 4 + 4 + 13 + 4);
    return png;
}

}  // namespace olva::test
