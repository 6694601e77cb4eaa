#pragma once
// The desk's secret: a random 128-bit token that every request must carry, so that no other
// page in the person's browser and no other user of the machine can drive their forms.

#include <cstddef>
#include <string>
#include <string_view>

namespace host::desk {

inline constexpr std::size_t accessTokenDigits = 32;

// accessTokenDigits lower-case hexadecimal digits drawn from std::random_device.
std::string makeAccessToken();

// Compares in time independent of where the texts first differ.
bool tokensMatch(std::string_view expected, std::string_view offered);

}  // namespace host::desk
