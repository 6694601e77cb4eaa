#pragma once
// Whether PNG bytes hold the whole picture their header promises, found without decoding the
// pixels: every chunk is whole and its checksum holds, the picture data inflates without a
// fault to at least the bytes its width, height and pixel format need, and the file ends with
// its end chunk. A PNG cut short, or one whose header lies about its size, fails here rather
// than being drawn as nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// Nothing when png is whole; else what is wrong, as a phrase ("a PNG picture cut short").
// The header's signature and size must have been checked already.
std::optional<std::string> pngStructureFault(const std::vector<std::uint8_t>& png);

}  // namespace host
