#include "support/PlainPicture.h"

#include "host/api/Picture.h"

namespace olva::test {

std::vector<std::uint8_t> pngOfSize(int width, int height, std::uint32_t argb) {
    auto pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb);
    return host::Picture::fromPixels(width, height, std::move(pixels)).pngBytes();
}

}  // namespace olva::test
