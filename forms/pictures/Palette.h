#pragma once
// The classic sixteen colours that every stored picture and image-table picture is drawn in.

#include <array>
#include <cstdint>

namespace pictures {

using Color = std::uint32_t;  // 0xRRGGBB

inline constexpr Color black = 0x000000;
inline constexpr Color maroon = 0x800000;
inline constexpr Color green = 0x008000;
inline constexpr Color olive = 0x808000;
inline constexpr Color navy = 0x000080;
inline constexpr Color purple = 0x800080;
inline constexpr Color teal = 0x008080;
inline constexpr Color silver = 0xC0C0C0;
inline constexpr Color gray = 0x808080;
inline constexpr Color red = 0xFF0000;
inline constexpr Color lime = 0x00FF00;
inline constexpr Color yellow = 0xFFFF00;
inline constexpr Color blue = 0x0000FF;
inline constexpr Color fuchsia = 0xFF00FF;
inline constexpr Color aqua = 0x00FFFF;
inline constexpr Color white = 0xFFFFFF;

inline constexpr std::array<Color, 16> palette{black, maroon, green, olive, navy,    purple, teal, silver,
                                               gray,  red,    lime,  yellow, blue, fuchsia, aqua, white};

// The palette colour nearest to colour (by the sum of squared channel differences).
Color nearestPaletteColor(Color colour);

}  // namespace pictures
