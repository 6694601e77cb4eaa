#pragma once
// Pictures made in memory for tests and benchmarks.

#include <cstdint>
#include <vector>

namespace olva::test {

// An opaque picture of one colour, as PNG bytes.
std::vector<std::uint8_t> pngOfSize(int width, int height, std::uint32_t argb = 0xFF336699);

// The signature and header of a PNG picture of any size and no pixels: what a few bytes of a
// hostile file can claim.
std::vector<std::uint8_t> pngHeaderOfSize(std::uint32_t width, std::uint32_t height);

}  // namespace olva::test
