#pragma once
// The limits of a form description (docs/form-description.md lists them for form designers).
// They keep every position the host works out from a description far inside 32 bits, and the
// memory and time of opening, drawing and taking a picture of a form in proportion to what a
// screen can show. The loader refuses a description beyond them.

#include <cstddef>
#include <cstdint>

namespace host::descriptionLimits {

inline constexpr std::size_t largestFileBytes = std::size_t{4} * 1024 * 1024;
inline constexpr std::size_t largestObjectCount = 2000;
// Objects inside objects: an object on the page is at depth 1.
inline constexpr int deepestNesting = 32;
// Names and ids, in bytes.
inline constexpr std::size_t longestName = 255;

// Twips. The page and every rect are at most largestSize wide and high (2,184 pixels); x and y
// of rects, line ends and scroll positions (pixels) lie within smallestCoordinate to
// largestCoordinate.
inline constexpr std::int32_t largestSize = 32767;
inline constexpr std::int32_t smallestCoordinate = -32768;
inline constexpr std::int32_t largestCoordinate = 32767;

inline constexpr std::int32_t largestLineWidth = 100;  // pixels
inline constexpr double smallestFontSize = 1;          // points
inline constexpr double largestFontSize = 500;

}  // namespace host::descriptionLimits
