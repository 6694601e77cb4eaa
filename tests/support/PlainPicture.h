#pragma once
// Pictures made in memory for tests and benchmarks.

#include <cstdint>
#include <vector>

namespace olva::test {

// An opaque picture of one colour, as PNG bytes.
std::vector<std::uint8_t> pngOfSize(int width, int height, std::uint32_t argb = 0xFF336699);

}  // namespace olva::test
