#pragma once
// The pixels that an area of a frame showed, kept by what the objects drawn there looked like:
// when the area shows a look again (a tab on, off, pressed, as a person clicks), its pixels
// are copied back rather than drawn. Only objects whose look lies in their own data are
// taken (pages, boxes, bitmaps, lines, texts without the focus); an area that shows anything
// else is drawn each time. The cache holds a bounded number of pixels and starts afresh when
// it would hold more.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/api/Picture.h"
#include "host/render/Frame.h"
#include "host/runtime/objects/LineObject.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/objects/Object.h"

namespace host::render {

struct DrawingContext;

// An area's pixels as a front end takes them: the text its owner made of them, and whether
// that is a PNG picture (else the pixels as they are).
struct EncodedArea {
    std::shared_ptr<const std::string> text;
    bool png = false;
};

class LookCache {
public:
    // One object's look, as far as it decides the pixels.
    struct ObjectLook {
        const Object* object = nullptr;
        Picture picture;
        Point scroll;
        std::string text;
        std::vector<ColorRun> colorRuns;
        Font font;
        TextAlignment alignment = TextAlignment::left;
        std::optional<Color> fill;
        bool frame = false;
        LineData line;
    };
    struct Look {
        std::vector<ObjectLook> objects;      // in drawing order
        std::vector<std::uint32_t> pixels;    // the area's, row by row
        EncodedArea encoded;  // what the painter's owner made of the pixels
    };

    // Whether an area showing the object can be kept.
    static bool canKeep(const Object& object, const DrawingContext& context);

    // The look kept for the area while its objects look as they do; nullptr when none is.
    Look* find(const PixelRect& area, const std::vector<const Object*>& objects);
    // Keeps what the area of the frame shows now, drawn from the objects as they are.
    Look& keep(const PixelRect& area, const std::vector<const Object*>& objects, const Frame& frame);
    // Copies a kept look into the area of the frame.
    static void copyInto(const Look& look, const PixelRect& area, Frame& frame);
    void clear();

private:
    static std::uint64_t keyOf(const PixelRect& area);

    std::unordered_map<std::uint64_t, std::vector<std::unique_ptr<Look>>> looks_;
    std::size_t pixelsKept_ = 0;
};

}  // namespace host::render
