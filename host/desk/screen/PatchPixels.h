#pragma once
// A patch as the page draws it: the area's pixels as red, green, blue and alpha bytes, row by
// row, which the page puts in its canvas as they are, or, where that is smaller, a PNG of the
// area (rows of text compress well; a small patch is not worth the encoding). In base64.
//
// The encoder keeps its compressor and its room from patch to patch: a typed key makes a patch
// or two, and setting a compressor up costs more than deflating a row of text. It keeps the last
// few patches it made too, with their pixels: an area that shows again what it showed a moment
// ago (a note switched back to, a key typed and taken back) goes out as it went then, unencoded.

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
    // A patch made, with the pixels it was made of.
    struct KeptPatch {
        render::PixelRect part;
        std::vector<std::uint32_t> pixels;  // the part's, row by row
        render::EncodedArea encoded;
    };

    render::EncodedArea encodeAnew(const render::Frame& frame, const render::PixelRect& part);
    // The patch kept for the part while the frame shows there what it showed then; nullptr when none is.
    const KeptPatch* keptFor(const render::Frame& frame, const render::PixelRect& part);
    void keep(const render::Frame& frame, const render::PixelRect& part, const render::EncodedArea& encoded);

    // The area as a PNG, into png_; false when the compressor fails.
    bool writePng(const render::Frame& frame, const render::PixelRect& part);
    void writeFilteredRows(const render::Frame& frame, const render::PixelRect& part, std::size_t channels);

    std::unique_ptr<Stream> stream_;
    std::vector<std::uint8_t> rows_;  // the filtered rows, as deflate takes them
    std::vector<std::uint8_t> png_;
    std::vector<KeptPatch> kept_;  // the most recently used first
};

}  // namespace host::desk
