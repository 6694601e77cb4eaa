#pragma once
// Points and sizes in twips (15 twips to the pixel) or, for pictures, in pixels.

#include <cstdint>

namespace host {

class Point {
public:
    constexpr Point() = default;
    constexpr Point(std::int32_t x, std::int32_t y) : x_(x), y_(y) {}
    constexpr std::int32_t x() const { return x_; }
    constexpr std::int32_t y() const { return y_; }
    constexpr bool operator==(const Point&) const = default;

private:
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    constexpr bool contains(std::int32_t px, std::int32_t py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

constexpr int twipsPerPixel = 15;

}  // namespace host
