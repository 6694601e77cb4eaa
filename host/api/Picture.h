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

// The largest pictures the host reads: what the largest form can show, with room for a strip of
// frames. A PNG of a few hundred bytes can claim a picture of gigabytes, so these are checked
// on the header, before anything is decoded. All the pictures of one image table, or all those
// stored with one form, may come to largestPictureSetPixels together.
inline constexpr std::int32_t largestPictureSide = 4096;
inline constexpr std::int64_t largestPicturePixels = std::int64_t{2048} * 2048;      // 16 MiB decoded
inline constexpr std::int64_t largestPictureSetPixels = 8 * largestPicturePixels;    // 128 MiB decoded
inline constexpr std::size_t largestPngBytes = std::size_t{32} * 1024 * 1024;

class Picture {
public:
    Picture() = default;  // the empty picture

    // Checks the PNG signature and header; nothing (with fault saying why) when the bytes are
    // no PNG picture or a picture larger than the limits above.
    static std::optional<Picture> fromPng(std::vector<std::uint8_t> bytes);
    static std::optional<Picture> fromPng(std::vector<std::uint8_t> bytes, std::string& fault);
    // Premultiplied ARGB, row by row, as Cairo's ARGB32 format stores it.
    static Picture fromPixels(int width, int height, std::vector<std::uint32_t> argb);
    // Reads a PNG file; nothing (with fault saying why) when it is no regular file, cannot be
    // read or is refused as fromPng refuses bytes.
    static std::optional<Picture> fromPngFile(const std::string& path);
    static std::optional<Picture> fromPngFile(const std::string& path, std::string& fault);

    bool isEmpty() const { return !data_; }
    int width() const;
    int height() const;
    std::int64_t pixelCount() const { return std::int64_t{width()} * height(); }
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
