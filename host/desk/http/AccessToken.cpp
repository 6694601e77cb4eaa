/*
 * Makes the desk's token and compares an offered one with it.
 */
#include "host/desk/http/AccessToken.h"

#include <cstdint>
#include <random>

namespace host::desk {

std::string makeAccessToken() {
    constexpr std::string_view digits = "0123456789abcdef";
    std::random_device source;
    std::string token;
    while (token.size() < accessTokenDigits) {
        // Each word gives eight digits, lowest four bits first, so four words fill the 32.
        std::uint32_t word = source();
        for (int nibble = 0; nibble < 8; ++nibble) {
            token.push_back(digits[word & 0xFu]);
            word >>= 4;
        }
    }
    return token;
}

bool tokensMatch(std::string_view expected, std::string_view offered) {
    // An empty expected token matches nothing, not even an empty offer.
    if (expected.size() != offered.size() || expected.empty()) return false;
    unsigned char difference = 0;
    for (std::size_t index = 0; index < expected.size(); ++index)
        difference |= static_cast<unsigned char>(expected[index] ^ offered[index]);
    return difference == 0;
}

}  // namespace host::desk
