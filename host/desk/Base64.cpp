/*
 * Encodes bytes as Base64 text, three bytes to four characters, with a padded group for what is
 * left.
 */
#include "host/desk/Base64.h"

#include <string_view>

namespace host::desk {

std::string base64Of(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // The group count is rounded up: 4 bytes give 6 / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t index = 0;
    for (; index + 3 <= bytes.size(); index += 3) {
        const std::uint32_t group = (bytes[index] << 16) | (bytes[index + 1] << 8) | bytes[index + 2];
        text.push_back(alphabet[(group >> 18) & 0x3F]);
        text.push_back(alphabet[(group >> 12) & 0x3F]);
        text.push_back(alphabet[(group >> 6) & 0x3F]);
        text.push_back(alphabet[group & 0x3F]);
    }
    // One or two bytes can be left. The single byte 0x4D gives the sextets 19 and 16, then two
    // padding signs: "TQ==".
    const std::size_t left = bytes.size() - index;
    if (left > 0) {
        std::uint32_t group = bytes[index] << 16;
        if (left == 2) group |= bytes[index + 1] << 8;
        text.push_back(alphabet[(group >> 18) & 0x3F]);
        text.push_back(alphabet[(group >> 12) & 0x3F]);
        text.push_back(left == 2 ? alphabet[(group >> 6) & 0x3F] : '=');
        text.push_back('=');
    }
    return text;
}

}  // namespace host::desk
