#pragma once
// Pictures made in memory for tests and benchmarks.

#include <cstdint>
#include <vector>

namespace olva::test {

// An opaque picture of one colour, as PNG bytes.
std::vector<std::uint8_t> pngOfSize(int width, int height, std::uint32_t argb = 0xFF336699);

// A PNG picture of any size: black, cheaply made, when a picture of that size may exist; else
// only its signature and header, which is all a hostile file needs to claim the size.
std::vector<std::uint8_t> pngHeaderOfSize(std::uint32_t width, std::uint32_t height);

}  // namespace olva::test
