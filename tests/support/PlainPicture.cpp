/*
 * Builds PNG bytes in memory by two routes. One fills a pixel buffer with a single colour and
 * leaves the encoding to host::Picture. The other writes the signature and the chunks itself, with
 * zlib for the compression and the checksums, and takes from host only the size limits that decide
 * whether pixel data follows the header.
 */
#include "support/PlainPicture.h"

#include <zlib.h>

#include "host/api/Picture.h"

namespace olva::test {

std::vector<std::uint8_t> pngOfSize(int width, int height, std::uint32_t argb) {
    auto pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb);
    return host::Picture::fromPixels(width, height, std::move(pixels)).pngBytes();
}

namespace {

void appendBigEndian32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length field counts the content alone, while the checksum covers the type and the content:
// for a 13-byte IHDR the length is 13 and the CRC runs over 17 bytes. The type's place is kept as
// an offset because the inserts may move the vector's storage.
void appendChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& content) {
    appendBigEndian32(png, static_cast<std::uint32_t>(content.size()));
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), content.begin(), content.end());
    appendBigEndian32(png, static_cast<std::uint32_t>(crc32(0, png.data() + typeAt, static_cast<uInt>(4 + content.size()))));
}

// The rows of a grey picture of width x height, all black, deflated a row at a time.
std::vector<std::uint8_t> blackRows(std::uint32_t width, std::uint32_t height) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    const std::vector<Bytef> row(std::size_t{width} + 1, 0);  // the filter byte, then the pixels
    std::vector<std::uint8_t> deflated;
    std::vector<Bytef> out(64 * 1024);
    for (std::uint32_t y = 0; y < height; ++y) {
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = static_cast<uInt>(row.size());
        // Only the last row finishes the stream, so height must be at least 1; the caller checks
        // that.
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled buffer may mean that more output is waiting, so deflate runs again
        // until it leaves room.
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            deflated.insert(deflated.end(), out.data(), out.data() + (out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return deflated;
}

}  // namespace

std::vector<std::uint8_t> pngHeaderOfSize(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    appendBigEndian32(header, width);
    appendBigEndian32(header, height);
    header.insert(header.end(), {8, 0, 0, 0, 0});  // 8-bit grey, no interlace
    appendChunk(png, "IHDR", header);
    // The product is taken in 64 bits, so two large sides cannot wrap round to a small pixel
    // count. A width of 0 ends here with 33 bytes: 8 of signature and 25 of header chunk.
    const bool mayExist = width > 0 && height > 0 && width <= std::uint32_t(host::largestPictureSide) &&
                          height <= std::uint32_t(host::largestPictureSide) &&
                          std::int64_t{width} * height <= host::largestPicturePixels;
    if (!mayExist) return png;
    appendChunk(png, "IDAT", blackRows(width, height));
    appendChunk(png, "IEND", {});
    return png;
}

}  // namespace olva::test
