/*
 * Walks the chunks of a PNG held in memory and returns a phrase for the first fault it meets, or
 * nothing. pngStructureFault reads the header fields, then goes from chunk to chunk up to IEND,
 * testing lengths and checksums and feeding every IDAT chunk to one DataCount, whose zlib stream
 * runs on across them. At the end it compares the bytes that came out with the number
 * inflatedBytes works out from the header. The header is read before any length test, so the
 * caller must have made sure that a full IHDR chunk is there.
 */
#include "host/services/PngStructure.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace host {

namespace {

constexpr std::size_t signatureBytes = 8;

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colorType = 0;
    bool interlaced = false;
};

int channelsOf(int colorType) {
    switch (colorType) {
        case 0: return 1;  // grey
        case 2: return 3;  // RGB
        case 3: return 1;  // palette index
        case 4: return 2;  // grey and alpha
        case 6: return 4;  // RGBA
        default: return 0;
    }
}

bool isAllowedDepth(int colorType, int bitDepth) {
    switch (colorType) {
        case 0: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
        case 3: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
        case 2:
        case 4:
        case 6: return bitDepth == 8 || bitDepth == 16;
        default: return false;
    }
}

// The bytes of filtered rows a picture of width x height needs: each row a filter byte and its pixels.
std::uint64_t rowBytes(std::uint64_t width, std::uint64_t height, const Header& header) {
    // An interlace pass without columns has no rows in the data, so no filter bytes may be counted
    // for it.
    if (width == 0 || height == 0) return 0;
    const std::uint64_t bits = width * static_cast<std::uint64_t>(channelsOf(header.colorType)) * header.bitDepth;
    // Each row is rounded up to whole bytes: 10 grey pixels of 1 bit are 10 bits, so 2 bytes, and
    // 3 with the filter byte.
    return height * (1 + (bits + 7) / 8);
}

// What the picture data must inflate to; an interlaced picture is seven smaller pictures.
std::uint64_t inflatedBytes(const Header& header) {
    if (!header.interlaced) return rowBytes(header.width, header.height, header);
    struct Pass {
        std::uint32_t x0, y0, dx, dy;
    };
    static constexpr std::array<Pass, 7> passes{{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    std::uint64_t total = 0;
    for (const Pass& pass : passes) {
        // Rounded up: a width of 5 gives the first pass (5 - 0 + 7) / 8 = 1 column and the second
        // (5 - 4 + 7) / 8 = 1. The test against x0 keeps the unsigned subtraction from wrapping
        // when the picture is narrower than the pass's start.
        const std::uint64_t columns = header.width > pass.x0 ? (header.width - pass.x0 + pass.dx - 1) / pass.dx : 0;
        const std::uint64_t rows = header.height > pass.y0 ? (header.height - pass.y0 + pass.dy - 1) / pass.dy : 0;
        total += rowBytes(columns, rows, header);
    }
    return total;
}

// Inflates the picture data chunk by chunk into a scratch buffer, counting what comes out.
class DataCount {
public:
    DataCount() { ok_ = initialised_ = inflateInit(&stream_) == Z_OK; }
    // A stream that met damaged data holds its state too, and lets it go here.
    ~DataCount() {
        if (initialised_) inflateEnd(&stream_);
    }
    // A copy would share zlib's state, and both destructors would free it.
    DataCount(const DataCount&) = delete;
    DataCount& operator=(const DataCount&) = delete;

    // False when the data is damaged.
    bool take(const std::uint8_t* bytes, std::size_t size) {
        if (!ok_) return false;
        stream_.next_in = const_cast<Bytef*>(bytes);
        stream_.avail_in = static_cast<uInt>(size);
        // Each round overwrites the scratch buffer, so memory use does not grow with the picture.
        // Bytes after the end of the zlib stream are passed over.
        while (stream_.avail_in > 0 && !ended_) {
            std::array<Bytef, 64 * 1024> scratch;
            stream_.next_out = scratch.data();
            stream_.avail_out = static_cast<uInt>(scratch.size());
            const int result = inflate(&stream_, Z_NO_FLUSH);
            count_ += scratch.size() - stream_.avail_out;
            if (result == Z_STREAM_END) ended_ = true;
            else if (result != Z_OK) return ok_ = false;
        }
        return true;
    }
    std::uint64_t count() const { return count_; }

private:
    z_stream stream_{};
    bool initialised_ = false;
    bool ok_ = false;  // initialised, and no damaged data met
    bool ended_ = false;
    std::uint64_t count_ = 0;
};

}  // namespace

std::optional<std::string> pngStructureFault(const std::vector<std::uint8_t>& png) {
    constexpr const char* cutShort = "a PNG picture cut short";
    const std::uint8_t* ihdr = png.data() + signatureBytes + 8;
    Header header{bigEndian32(ihdr), bigEndian32(ihdr + 4), ihdr[8], ihdr[9], ihdr[12] == 1};
    if (!isAllowedDepth(header.colorType, header.bitDepth) || ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] > 1)
        return "a PNG picture of a pixel format PNG does not have";

    DataCount data;
    bool sawData = false;
    bool sawPalette = false;
    for (std::size_t offset = signatureBytes;;) {
        // A chunk takes 12 bytes besides its content: 4 each for length, type and checksum. Both
        // tests subtract from the size, so a huge length cannot overflow a sum.
        if (png.size() - offset < 12) return cutShort;
        const std::uint32_t length = bigEndian32(png.data() + offset);
        if (length > png.size() - offset - 12) return cutShort;
        const std::uint8_t* type = png.data() + offset + 4;
        const std::uint8_t* content = type + 4;
        // The checksum covers the type and the content, not the length. The walk starts at IHDR,
        // so the header fields read above are covered too.
        const std::uint32_t checksum = static_cast<std::uint32_t>(crc32(0, type, 4 + length));
        if (checksum != bigEndian32(content + length)) return "a damaged PNG picture (a chunk's checksum fails)";
        if (std::memcmp(type, "PLTE", 4) == 0) sawPalette = true;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            sawData = true;
            if (!data.take(content, length)) return "a damaged PNG picture (its picture data does not inflate)";
        }
        offset += 12 + std::size_t{length};
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    if (!sawData) return "a PNG picture without picture data";
    if (header.colorType == 3 && !sawPalette) return "a PNG picture of palette colours without its palette";
    if (data.count() < inflatedBytes(header))
        return "a PNG picture whose data holds less than its header's " + std::to_string(header.width) + " x " +
               std::to_string(header.height) + " pixels";
    return std::nullopt;
}

}  // namespace host
