#pragma once
// Looking at frames: pixels of an object's rectangle, dark and red pixels, pictures made in
// the test, small forms built in code.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/render/Frame.h"
#include "host/render/PixelGeometry.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/Object.h"
#include "support/ObjectOfClass.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/Object.h"

namespace host::render::testing {

// Where an object stands in a frame at scale.
inline PixelRect framePixelsOf(const Object& object, int scale) {
    return framePixels(object.pageRect(), scale);
}

inline int channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

inline bool isDark(std::uint32_t argb) {
    return channel(argb, 16) < 96 && channel(argb, 8) < 96 && channel(argb, 0) < 96;
}

inline bool isReddish(std::uint32_t argb) {
    return channel(argb, 16) > 150 && channel(argb, 8) < 110 && channel(argb, 0) < 110;
}

// The pixels of area that satisfy test.
inline int countPixels(const Frame& frame, const PixelRect& area, const std::function<bool(std::uint32_t)>& test) {
    int count = 0;
    PixelRect inside = area.intersection(frame.bounds());
    for (int y = inside.y; y < inside.bottom(); ++y)
        for (int x = inside.x; x < inside.right(); ++x)
            if (test(frame.pixel(x, y))) ++count;
    return count;
}

// The smallest rectangle holding every pixel of frame that satisfies test.
inline PixelRect boundsOfPixels(const Frame& frame, const std::function<bool(std::uint32_t)>& test) {
    PixelRect bounds;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (test(frame.pixel(x, y))) bounds = bounds.united({x, y, 1, 1});
    return bounds;
}

inline int countDifferences(const Frame& first, const Frame& second, const PixelRect& area) {
    int count = 0;
    PixelRect inside = area.intersection(first.bounds()).intersection(second.bounds());
    for (int y = inside.y; y < inside.bottom(); ++y)
        for (int x = inside.x; x < inside.right(); ++x)
            if (first.pixel(x, y) != second.pixel(x, y)) ++count;
    return count;
}

// A picture whose every pixel has its own colour: each pixel tells where it came from.
inline Picture numberedPicture(int width, int height) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(0xFF000000u | static_cast<std::uint32_t>((x * 7 + 20) << 16 | (y * 9 + 30) << 8 | 0x40));
    return Picture::fromPixels(width, height, std::move(pixels));
}

inline Picture plainPicture(int width, int height, std::uint32_t rgb) {
    return Picture::fromPixels(width, height,
                               std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0xFF000000u | rgb));
}

// A form built in code: a page and whatever a test adds to it, without a module.
class FormInCode {
public:
    FormInCode(std::int32_t width, std::int32_t height)
        : form_(std::make_unique<FormInstance>("In code", "in-code.json", "#Page2", Rect{0, 0, width, height})) {}

    FormInstance& form() { return *form_; }

    Object& add(Object& parent, ObjectClass objectClass, Rect rect) {
        auto object = makeObject(objectClass, "#" + std::string(classText(objectClass)) + std::to_string(++count_));
        object->setRect(rect);
        Object& added = *object;
        form_->adopt(parent, std::move(object));
        return added;
    }
    Object& add(ObjectClass objectClass, Rect rect) { return add(form_->page(), objectClass, rect); }
    // The same, typed as its class, for a test that sets the class's own state.
    template <class ClassObject>
    ClassObject& add(Object& parent, Rect rect) {
        return olva::test::objectAs<ClassObject>(add(parent, ClassObject::ownClass, rect));
    }
    template <class ClassObject>
    ClassObject& add(Rect rect) {
        return add<ClassObject>(form_->page(), rect);
    }

private:
    std::unique_ptr<FormInstance> form_;
    int count_ = 10;
};

}  // namespace host::render::testing
