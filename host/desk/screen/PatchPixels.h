#pragma once
// A patch as the page draws it: the area's pixels as red, green, blue and alpha bytes, row by
// row, which the page puts in its canvas as they are, or, where that is smaller, a PNG of the
// area (rows of text compress well; a small patch is not worth the encoding). In base64.
//
// The encoder keeps its compressor and its room from patch to patch: a typed key makes a patch
// or two, and setting a compressor up costs more than deflating a row of text.

#include <cstdint>
#include <memory>
#include <vector>

#include "host/render/Frame.h"
#include "host/render/LookCache.h"

namespace host::desk {

class PatchEncoder {
public:
    PatchEncoder();
    ~PatchEncoder();
    PatchEncoder(const PatchEncoder&) = delete;
    PatchEncoder& operator=(const PatchEncoder&) = delete;

    render::EncodedArea encode(const render::Frame& frame, const render::PixelRect& area);

private:
    struct Stream;
    // The area as a PNG, into png_; false when the compressor fails.
    bool writePng(const render::Frame& frame, const render::PixelRect& part);
    void writeFilteredRows(const render::Frame& frame, const render::PixelRect& part, std::size_t channels);

    std::unique_ptr<Stream> stream_;
    std::vector<std::uint8_t> rows_;  // the filtered rows, as deflate takes them
    std::vector<std::uint8_t> png_;
};

}  // namespace host::desk
