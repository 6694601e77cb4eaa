#include "host/desk/screen/PatchPixels.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include <libdeflate.h>

#include "host/desk/protocol/Base64.h"

namespace host::desk {

namespace {

// How many patches are kept, and the most pixels one may have to be kept: enough for the areas
// a few notes switched between show, little beside a frame.
constexpr std::size_t keptPatches = 8;
constexpr std::size_t mostKeptPixels = 512 * 1024;

// Below this many bytes of pixels a patch goes as it is: a PNG would save little and cost its
// encoding and the page's decoding.
constexpr std::size_t smallestCompressed = 2048;

// A frame's pixel (premultiplied ARGB in a word) as the four bytes of a canvas's image data.
std::array<std::uint8_t, 4> rgbaOf(std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    auto channel = [&](int shift) -> std::uint8_t {
        const std::uint32_t premultiplied = (argb >> shift) & 0xFF;
        if (alpha == 0xFF) return static_cast<std::uint8_t>(premultiplied);
        if (alpha == 0) return 0;
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (premultiplied * 255 + alpha / 2) / alpha));
    };
    return {channel(16), channel(8), channel(0), static_cast<std::uint8_t>(alpha)};
}

const std::uint32_t* rowOf(const render::Frame& frame, int y, int x) {
    return frame.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.wordsPerRow()) +
           static_cast<std::size_t>(x);
}

// How few channels say every pixel of the part: 1 where every pixel is an opaque grey (black
// text on a white ground, as most of a form's rows are), 3 where every one is opaque, else 4.
// Every pixel is looked at, without a branch, so that the loop runs several pixels a step.
std::size_t channelsOf(const render::Frame& frame, const render::PixelRect& part) {
    constexpr std::uint32_t opaque = 0xFF000000u;
    std::uint32_t alphas = opaque;  // every pixel's alpha, anded
    std::uint32_t unlike = 0;       // a pixel's green against its blue and its red against its green, ored
    for (int y = part.y; y < part.bottom(); ++y) {
        const std::uint32_t* row = rowOf(frame, y, part.x);
        for (int x = 0; x < part.width; ++x) {
            alphas &= row[x];
            unlike |= (row[x] ^ (row[x] >> 8)) & 0xFFFFu;
        }
    }
    if ((alphas & opaque) != opaque) return 4;
    return unlike == 0 ? 1 : 3;
}

// The PNG colour type of so many channels: grey, red-green-blue, or with alpha.
std::uint8_t colourTypeOf(std::size_t channels) { return channels == 1 ? 0 : channels == 3 ? 2 : 6; }

void appendWord(std::uint32_t word, std::vector<std::uint8_t>& bytes) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(word >> shift));
}

void putWord(std::uint32_t word, std::uint8_t* at) {
    for (int index = 0; index < 4; ++index) at[index] = static_cast<std::uint8_t>(word >> (24 - 8 * index));
}

// A chunk's length, type and data are in place from start on: its CRC follows them.
void endChunk(std::size_t start, std::vector<std::uint8_t>& png) {
    putWord(static_cast<std::uint32_t>(png.size() - start - 8), png.data() + start);
    appendWord(libdeflate_crc32(0, png.data() + start + 4, png.size() - start - 4), png);
}

std::size_t beginChunk(std::string_view type, std::vector<std::uint8_t>& png) {
    const std::size_t start = png.size();
    appendWord(0, png);
    png.insert(png.end(), type.begin(), type.end());
    return start;
}

}  // namespace

// The pixels are deflated at libdeflate's fastest level: a patch is a few thousand bytes, in
// one call, where a zlib stream spends more on setting its block up (its tables cleared, its
// Huffman trees built) than on the bytes; and the fastest level finds about what zlib's does.
constexpr int compressionLevel = 1;

struct PatchEncoder::Stream {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(compressionLevel);

    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream() { libdeflate_free_compressor(compressor); }
};

PatchEncoder::PatchEncoder() : stream_(std::make_unique<Stream>()) {}

PatchEncoder::~PatchEncoder() = default;

// Each row in as few channels as say its pixels (channelsOf); coloured rows filtered by their
// left neighbour (runs of one colour become runs of zeros).
void PatchEncoder::writeFilteredRows(const render::Frame& frame, const render::PixelRect& part, std::size_t channels) {
    rows_.resize((static_cast<std::size_t>(part.width) * channels + 1) * static_cast<std::size_t>(part.height));
    std::uint8_t* out = rows_.data();
    for (int y = part.y; y < part.bottom(); ++y) {
        const std::uint32_t* row = rowOf(frame, y, part.x);
        if (channels == 1) {
            // Grey rows go unfiltered: the glyphs' edges repeat as they are, and deflate finds
            // them again more often than it finds their differences (about a seventh fewer
            // bytes for rows of text than with the Sub filter).
            *out++ = 0;  // no filter
            for (int x = 0; x < part.width; ++x) out[x] = static_cast<std::uint8_t>(row[x]);
            out += part.width;
            continue;
        }
        *out++ = 1;  // the Sub filter
        if (channels == 3) {
            std::uint32_t left = 0;
            for (int x = 0; x < part.width; ++x) {
                const std::uint32_t argb = row[x];
                out[0] = static_cast<std::uint8_t>((argb >> 16) - (left >> 16));
                out[1] = static_cast<std::uint8_t>((argb >> 8) - (left >> 8));
                out[2] = static_cast<std::uint8_t>(argb - left);
                out += 3;
                left = argb;
            }
            continue;
        }
        std::array<std::uint8_t, 4> left{};
        for (int x = 0; x < part.width; ++x) {
            const std::array<std::uint8_t, 4> rgba = rgbaOf(row[x]);  // the colour taken out of its alpha
            for (std::size_t channel = 0; channel < 4; ++channel) *out++ = static_cast<std::uint8_t>(rgba[channel] - left[channel]);
            left = rgba;
        }
    }
}

bool PatchEncoder::writePng(const render::Frame& frame, const render::PixelRect& part) {
    libdeflate_compressor* compressor = stream_->compressor;
    if (compressor == nullptr) return false;
    const std::size_t channels = channelsOf(frame, part);
    writeFilteredRows(frame, part, channels);

    png_.assign({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    const std::size_t header = beginChunk("IHDR", png_);
    appendWord(static_cast<std::uint32_t>(part.width), png_);
    appendWord(static_cast<std::uint32_t>(part.height), png_);
    png_.insert(png_.end(), {8, colourTypeOf(channels), 0, 0, 0});  // 8 bits a channel
    endChunk(header, png_);

    const std::size_t data = beginChunk("IDAT", png_);
    const std::size_t deflatedAt = png_.size();
    png_.resize(deflatedAt + libdeflate_zlib_compress_bound(compressor, rows_.size()));
    const std::size_t deflated =
        libdeflate_zlib_compress(compressor, rows_.data(), rows_.size(), png_.data() + deflatedAt, png_.size() - deflatedAt);
    if (deflated == 0) return false;
    png_.resize(deflatedAt + deflated);
    endChunk(data, png_);

    endChunk(beginChunk("IEND", png_), png_);
    return true;
}

render::EncodedArea PatchEncoder::encode(const render::Frame& frame, const render::PixelRect& area) {
    const render::PixelRect part = area.intersection(frame.bounds());
    if (const KeptPatch* kept = keptFor(frame, part)) return kept->encoded;
    render::EncodedArea encoded = encodeAnew(frame, part);
    keep(frame, part, encoded);
    return encoded;
}

const PatchEncoder::KeptPatch* PatchEncoder::keptFor(const render::Frame& frame, const render::PixelRect& part) {
    const auto width = static_cast<std::size_t>(part.width);
    auto showsAgain = [&](const KeptPatch& patch) {
        if (!(patch.part == part)) return false;
        for (int y = part.y; y < part.bottom(); ++y)
            if (std::memcmp(rowOf(frame, y, part.x), patch.pixels.data() + width * static_cast<std::size_t>(y - part.y),
                            width * sizeof(std::uint32_t)) != 0)
                return false;
        return true;
    };
    const auto found = std::find_if(kept_.begin(), kept_.end(), showsAgain);
    if (found == kept_.end()) return nullptr;
    std::rotate(kept_.begin(), found, found + 1);
    return &kept_.front();
}

void PatchEncoder::keep(const render::Frame& frame, const render::PixelRect& part, const render::EncodedArea& encoded) {
    const std::size_t width = static_cast<std::size_t>(part.width);
    if (width * static_cast<std::size_t>(part.height) > mostKeptPixels) return;
    // The least recently used patch gives its room to the new one.
    if (kept_.size() < keptPatches) kept_.emplace_back();
    std::rotate(kept_.begin(), kept_.end() - 1, kept_.end());
    KeptPatch& patch = kept_.front();
    patch.part = part;
    patch.encoded = encoded;
    patch.pixels.clear();
    for (int y = part.y; y < part.bottom(); ++y) patch.pixels.insert(patch.pixels.end(), rowOf(frame, y, part.x), rowOf(frame, y, part.x) + width);
}

render::EncodedArea PatchEncoder::encodeAnew(const render::Frame& frame, const render::PixelRect& part) {
    const std::size_t rawBytes = static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height) * 4;
    if (rawBytes >= smallestCompressed && writePng(frame, part) && png_.size() < rawBytes)
        return {std::make_shared<const std::string>(base64Of(png_)), true};
    std::vector<std::uint8_t>& bytes = rows_;
    bytes.resize(rawBytes);
    std::uint8_t* out = bytes.data();
    for (int y = part.y; y < part.bottom(); ++y) {
        const std::uint32_t* row = rowOf(frame, y, part.x);
        for (int x = 0; x < part.width; ++x, out += 4) {
            const std::array<std::uint8_t, 4> rgba = rgbaOf(row[x]);
            std::copy(rgba.begin(), rgba.end(), out);
        }
    }
    return {std::make_shared<const std::string>(base64Of(bytes)), false};
}

}  // namespace host::desk
