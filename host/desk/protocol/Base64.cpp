#include "host/desk/protocol/Base64.h"

namespace host::desk {

std::string base64Of(std::span<const std::uint8_t> bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Written in place into room made once: a frame's pixels are many kilobytes, and a check
    // for room per character costs more than the encoding.
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char* out = text.data();
    const std::uint8_t* in = bytes.data();
    const std::uint8_t* const whole = in + bytes.size() / 3 * 3;
    for (; in != whole; in += 3, out += 4) {
        const std::uint32_t group = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
        out[0] = alphabet[(group >> 18) & 0x3F];
        out[1] = alphabet[(group >> 12) & 0x3F];
        out[2] = alphabet[(group >> 6) & 0x3F];
        out[3] = alphabet[group & 0x3F];
    }
    const std::size_t left = bytes.size() - bytes.size() / 3 * 3;
    if (left > 0) {
        std::uint32_t group = std::uint32_t{in[0]} << 16;
        if (left == 2) group |= std::uint32_t{in[1]} << 8;
        out[0] = alphabet[(group >> 18) & 0x3F];
        out[1] = alphabet[(group >> 12) & 0x3F];
        if (left == 2) out[2] = alphabet[(group >> 6) & 0x3F];
    }
    return text;
}

}  // namespace host::desk
