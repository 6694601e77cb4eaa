// Pictures: PNG bytes read with Cairo. Reading a PNG checks its header and that its chunks and
// picture data are whole, without decoding the pixels, so that an image table of thousands of
// pictures loads quickly and a damaged one is refused as it loads; the pixels are decoded the
// first time they are asked for.

#include "host/api/Picture.h"

#include <cairo.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "host/services/PngStructure.h"
#include "host/services/RegularFiles.h"

namespace host {

struct Picture::Data {
    int width = 0;
    int height = 0;
    // Either the PNG bytes (pixels decoded on demand) or the pixels (PNG encoded on demand).
    mutable std::vector<std::uint8_t> png;
    mutable std::vector<std::uint32_t> pixels;
    mutable std::once_flag pixelsMade;
    mutable std::once_flag pngMade;
};

namespace {

constexpr std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePointer = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ByteReader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t offset = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<ByteReader*>(closure);
    if (reader->bytes->size() - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes->data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The pixels of a PNG as premultiplied ARGB; empty when the bytes do not decode to a picture
// of the size their header gave.
std::vector<std::uint32_t> decodePng(const std::vector<std::uint8_t>& png, int width, int height) {
    if (static_cast<std::int64_t>(width) * height > largestPicturePixels) return {};
    ByteReader reader{&png};
    SurfacePointer surface(cairo_image_surface_create_from_png_stream(readBytes, &reader));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
    cairo_surface_flush(surface.get());
    const cairo_format_t format = cairo_image_surface_get_format(surface.get());
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return {};
    if (cairo_image_surface_get_width(surface.get()) != width || cairo_image_surface_get_height(surface.get()) != height)
        return {};

    const unsigned char* rows = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    if (!rows) return {};
    // RGB24 leaves the top byte undefined; such pictures are opaque.
    const std::uint32_t opaque = format == CAIRO_FORMAT_RGB24 ? 0xFF000000u : 0u;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = row[x] | opaque;
    }
    return pixels;
}

std::vector<std::uint8_t> encodePng(const std::vector<std::uint32_t>& pixels, int width, int height) {
    if (pixels.empty()) return {};
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    // Cairo's ARGB32 rows are width * 4 bytes wide, so the pixels can be handed over as they are.
    if (stride != width * 4) return {};
    SurfacePointer surface(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.data())), CAIRO_FORMAT_ARGB32, width,
        height, stride));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
    std::vector<std::uint8_t> png;
    if (cairo_surface_write_to_png_stream(surface.get(), writeBytes, &png) != CAIRO_STATUS_SUCCESS) return {};
    return png;
}

}  // namespace

std::optional<Picture> Picture::fromPng(std::vector<std::uint8_t> bytes) {
    std::string ignored;
    return fromPng(std::move(bytes), ignored);
}

std::optional<Picture> Picture::fromPng(std::vector<std::uint8_t> bytes, std::string& fault) {
    // The signature, then the IHDR chunk: its length 13, its type, width and height.
    constexpr std::size_t headerEnd = 8 + 4 + 4 + 13 + 4;
    if (bytes.size() < headerEnd || std::memcmp(bytes.data(), pngSignature, sizeof pngSignature) != 0 ||
        bigEndian32(bytes.data() + 8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        fault = "no PNG picture";
        return std::nullopt;
    }
    if (bytes.size() > largestPngBytes) {
        fault = "a PNG picture of " + std::to_string(bytes.size()) + " bytes, more than the " +
                std::to_string(largestPngBytes) + " a picture may have";
        return std::nullopt;
    }
    const std::uint32_t width = bigEndian32(bytes.data() + 16);
    const std::uint32_t height = bigEndian32(bytes.data() + 20);
    if (width == 0 || height == 0) {
        fault = "no PNG picture (a side of 0 pixels)";
        return std::nullopt;
    }
    if (width > static_cast<std::uint32_t>(largestPictureSide) || height > static_cast<std::uint32_t>(largestPictureSide) ||
        std::int64_t{width} * height > largestPicturePixels) {
        fault = "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than a form can show (at most " + std::to_string(largestPictureSide) +
                " pixels on a side and " + std::to_string(largestPicturePixels) + " in all)";
        return std::nullopt;
    }

    if (auto damage = pngStructureFault(bytes)) {
        fault = *damage;
        return std::nullopt;
    }

    Picture picture;
    picture.data_ = std::make_shared<Data>();
    picture.data_->width = static_cast<int>(width);
    picture.data_->height = static_cast<int>(height);
    picture.data_->png = std::move(bytes);
    // The PNG bytes are what the picture was made from: nothing to encode later.
    std::call_once(picture.data_->pngMade, [] {});
    return picture;
}

Picture Picture::fromPixels(int width, int height, std::vector<std::uint32_t> argb) {
    if (width <= 0 || height <= 0) return Picture();
    if (argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return Picture();
    Picture picture;
    picture.data_ = std::make_shared<Data>();
    picture.data_->width = width;
    picture.data_->height = height;
    picture.data_->pixels = std::move(argb);
    std::call_once(picture.data_->pixelsMade, [] {});
    return picture;
}

std::optional<Picture> Picture::fromPngFile(const std::string& path) {
    std::string ignored;
    return fromPngFile(path, ignored);
}

std::optional<Picture> Picture::fromPngFile(const std::string& path, std::string& fault) {
    auto content = readRegularFile(path, largestPngBytes, fault);
    if (!content) return std::nullopt;
    return fromPng(std::vector<std::uint8_t>(content->begin(), content->end()), fault);
}

int Picture::width() const { return data_ ? data_->width : 0; }

int Picture::height() const { return data_ ? data_->height : 0; }

std::span<const std::uint32_t> Picture::pixels() const {
    if (!data_) return {};
    const Data& data = *data_;
    std::call_once(data.pixelsMade, [&data] { data.pixels = decodePng(data.png, data.width, data.height); });
    return data.pixels;
}

std::vector<std::uint8_t> Picture::pngBytes() const {
    if (!data_) return {};
    const Data& data = *data_;
    std::call_once(data.pngMade, [&data] { data.png = encodePng(data.pixels, data.width, data.height); });
    return data.png;
}

Picture Picture::tagged(std::string tag) const {
    Picture copy = *this;
    copy.tag_ = std::move(tag);
    return copy;
}

}  // namespace host
