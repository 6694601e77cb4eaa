#pragma once
// A picture as bitmaps show it. Pictures are shared and never change once made; a picture
// read from PNG bytes is decoded only when its pixels are first needed, so that a large image
// table loads quickly.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host {

class Picture {
public:
    Picture() = default;  // the empty picture

    // Checks the PNG signature and header; nothing when the bytes are no PNG picture.
    static std::optional<Picture> fromPng(std::vector<std::uint8_t> bytes);
    // Premultiplied ARGB, row by row, as Cairo's ARGB32 format stores it.
    static Picture fromPixels(int width, int height, std::vector<std::uint32_t> argb);
    // Reads a PNG file; nothing when it cannot be read or is no PNG picture.
    static std::optional<Picture> fromPngFile(const std::string& path);

    bool isEmpty() const { return !data_; }
    int width() const;
    int height() const;
    // Decoded pixels; empty for the empty picture or a PNG that fails to decode.
    std::span<const std::uint32_t> pixels() const;
    // PNG bytes of the picture (encoded on demand for pixel pictures).
    std::vector<std::uint8_t> pngBytes() const;

    // A note of where the picture came from ("stored" for a form's own picture, the image
    // code for an image-table picture); shared pixels, different note.
    Picture tagged(std::string tag) const;
    const std::string& tag() const { return tag_; }

    bool operator==(const Picture& other) const { return data_ == other.data_ && tag_ == other.tag_; }

    struct Data;

private:
    std::shared_ptr<Data> data_;
    std::string tag_;
};

}  // namespace host
