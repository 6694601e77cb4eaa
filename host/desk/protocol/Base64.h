#pragma once
// Base64 (RFC 4648, with padding): how a frame's PNG travels inside a server-sent event.

#include <cstdint>
#include <span>
#include <string>

namespace host::desk {

std::string base64Of(std::span<const std::uint8_t> bytes);

}  // namespace host::desk
