/*
 * Feeds PNG bytes, raw pixels and file paths to Picture and checks the size, the pixels or the
 * refusal that comes back. The refusals mostly start from a sound picture of pngOfSize, damaged at
 * fixed places of the PNG layout. Two helpers put a fitting checksum back after their change, so
 * that the reader gets past the checksum and meets the fault behind it. The later tests go from
 * pixels to PNG bytes and back, then through files on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>

#include "host/api/Picture.h"
#include "support/PlainPicture.h"
#include "support/ScratchDirectory.h"
#include "support/ValuePrinting.h"

namespace {

using host::Picture;
using olva::test::pngOfSize;

TEST(PictureFromPng, ReadsTheSizeFromTheHeader) {
    const auto picture = Picture::fromPng(pngOfSize(83, 16));
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->isEmpty());
    EXPECT_EQ(picture->width(), 83);
    EXPECT_EQ(picture->height(), 16);
}

TEST(PictureFromPng, RefusesBytesThatAreNoPngHeader) {
    // The offsets below follow the PNG layout: 8 bytes of signature, then the IHDR chunk with its
    // length at 8, its type at 12, the width at 16, the height at 20 and its checksum at 29 to 32,
    // which makes 33 bytes up to the end of the header.
    auto png = pngOfSize(4, 4);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"nothing", {}});
    cases.push_back({"the signature alone", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)});
    // 30 bytes end after the first of the checksum's four bytes, three short of the whole header.
    cases.push_back({"a header cut short", std::vector<std::uint8_t>(png.begin(), png.begin() + 30)});
    // At 52 bytes the text is longer than the 33 of a PNG's header, so its length alone gives no
    // reason to refuse it.
    auto text = std::string("GIF89a this is no PNG picture at all, only some text");
    cases.push_back({"another format", std::vector<std::uint8_t>(text.begin(), text.end())});
    auto wrongChunk = png;
    wrongChunk[12] = 'X';  // the first chunk must be IHDR
    cases.push_back({"no IHDR first", wrongChunk});
    auto zeroWidth = png;
    zeroWidth[16] = zeroWidth[17] = zeroWidth[18] = zeroWidth[19] = 0;
    cases.push_back({"a width of 0", zeroWidth});
    for (auto& c : cases) EXPECT_FALSE(Picture::fromPng(c.bytes)) << c.what;
}

// A form shows at most a few thousand pixels each way; a header may claim billions.
TEST(PictureFromPng, RefusesPicturesLargerThanAFormCanShow) {
    struct Case {
        std::uint32_t width, height;
        bool taken;
    };
    // The rows stand on both sides of two bounds: a side of 4096, and 4194304 pixels, which 2048 x
    // 2048 and 4096 x 1024 reach exactly. 2048 x 2049 has sides that fit but 2048 pixels too many;
    // 4097 x 1 has few pixels but too long a side. In the last row a product taken in 32 bits
    // would wrap to 1, so the size must be judged without such a wrap.
    const Case cases[] = {
        {2048, 2048, true},   {4096, 1024, true},   {1, 4096, true},
        {2048, 2049, false},  {4097, 1, false},     {1, 4097, false},
        {8192, 8192, false},  {65535, 65535, false}, {0x7FFFFFFF, 1, false},
        {0xFFFFFFFF, 0xFFFFFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::string fault;
        const auto picture = Picture::fromPng(olva::test::pngHeaderOfSize(c.width, c.height), fault);
        EXPECT_EQ(picture.has_value(), c.taken);
        if (c.taken) continue;
        // The size is named as the header claims it, unsigned: the last row must read 4294967295 x
        // 4294967295, not -1 x -1.
        EXPECT_NE(fault.find(std::to_string(c.width) + " x " + std::to_string(c.height)), std::string::npos) << fault;
        EXPECT_NE(fault.find("more than a form can show"), std::string::npos) << fault;
    }
}

// The PNG's bytes of its header's width, kept as the checksum of the header says.
std::vector<std::uint8_t> withHeaderWidth(std::vector<std::uint8_t> png, std::uint32_t width) {
    // PNG numbers are big-endian: a width of 64 is written as the bytes 0, 0, 0, 64.
    for (int byte = 0; byte < 4; ++byte) png[16 + byte] = static_cast<std::uint8_t>(width >> (24 - 8 * byte));
    // A chunk's checksum covers its type and data but not its length: here 4 + 13 bytes from
    // offset 12, with the result stored at 29.
    const std::uint32_t checksum = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 4 + 13));
    for (int byte = 0; byte < 4; ++byte) png[29 + byte] = static_cast<std::uint8_t>(checksum >> (24 - 8 * byte));
    return png;
}

// The PNG with the first bytes of its picture data replaced by bytes that are no deflate
// stream, its chunk's checksum made to fit.
std::vector<std::uint8_t> withDataThatDoesNotInflate(std::vector<std::uint8_t> png) {
    const std::uint8_t idat[] = {'I', 'D', 'A', 'T'};
    // The png handed in must hold an IDAT chunk with at least three bytes of data, since the
    // search's result is used as it is and three bytes are overwritten.
    const auto type = std::search(png.begin(), png.end(), std::begin(idat), std::end(idat));
    const std::size_t at = static_cast<std::size_t>(type - png.begin());
    // The length stands in the four bytes before the type and counts the data alone, so the data
    // runs from at + 4 and the checksum follows at at + 4 + length.
    const std::uint32_t length = (std::uint32_t{png[at - 4]} << 24) | (std::uint32_t{png[at - 3]} << 16) |
                                 (std::uint32_t{png[at - 2]} << 8) | png[at - 1];
    // A zlib header that is sound, then a block of the reserved type 3.
    png[at + 4] = 0x78;
    // The two header bytes must pass zlib's own check, being a multiple of 31 when read as one
    // number: 0x789C is 30876, or 31 x 996. Otherwise the stream would fail at its header and not
    // at the block.
    png[at + 5] = 0x9C;
    // Deflate reads from the lowest bit: the first 1 marks the last block, the next two, both 1,
    // give type 3.
    png[at + 6] = 0xFF;
    const std::uint32_t checksum = static_cast<std::uint32_t>(crc32(0, png.data() + at, 4 + length));
    for (int byte = 0; byte < 4; ++byte)
        png[at + 4 + length + byte] = static_cast<std::uint8_t>(checksum >> (24 - 8 * byte));
    return png;
}

// A PNG whose header is sound but whose picture is not all there would be drawn as nothing: it
// is refused as it is read, without its pixels being decoded, and says why.
TEST(PictureFromPng, RefusesAPictureThatIsNotAllThere) {
    const auto png = pngOfSize(32, 32);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* fault;
    };
    auto flipped = png;
    // The last 12 bytes are the end chunk and the 4 before them the checksum of the chunk ahead of
    // it, so 20 from the end lies in that chunk's data. Its checksum is left as it was and no
    // longer fits.
    flipped[png.size() - 20] ^= 0xFF;
    // Cutting 12 bytes takes exactly the end chunk; cutting 30 also takes the checksum before it
    // and 14 bytes more. The widened header claims 64 x 32 pixels over data made for 32 x 32.
    const Case cases[] = {
        {"cut short in its data", std::vector<std::uint8_t>(png.begin(), png.end() - 30), "a PNG picture cut short"},
        {"without its end chunk", std::vector<std::uint8_t>(png.begin(), png.end() - 12), "a PNG picture cut short"},
        {"a header claiming more pixels than the data holds", withHeaderWidth(png, 64),
         "a PNG picture whose data holds less than its header's 64 x 32 pixels"},
        {"a byte of its data changed", flipped, "a damaged PNG picture"},
        // The reading lets go of the inflater it began: the sanitizer build holds that.
        {"data that does not inflate, its checksum right", withDataThatDoesNotInflate(png),
         "its picture data does not inflate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string fault;
        EXPECT_FALSE(Picture::fromPng(c.bytes, fault));
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
    // The same bytes undamaged are accepted, so the refusals above come from the damage and not
    // from the picture they share.
    EXPECT_TRUE(Picture::fromPng(png)) << "the whole picture is taken";
}

// The four channels differ, so a swapped order would show; with an alpha of 0xFF premultiplying
// changes nothing and the pixels must match exactly.
TEST(PictureFromPng, DecodesToPremultipliedArgb) {
    const auto picture = Picture::fromPng(pngOfSize(3, 2, 0xFF102030));
    ASSERT_TRUE(picture);
    const auto pixels = picture->pixels();
    ASSERT_EQ(pixels.size(), 6u);
    for (auto pixel : pixels) EXPECT_EQ(pixel, 0xFF102030u);
}

TEST(PictureFromPng, KeepsTranslucentPixels) {
    // PNG keeps colours not premultiplied: red 64 at alpha 128 is 64 x 255 / 128 = 127.5, which
    // has to be rounded in eight bits. Alpha needs no such conversion, so it is what must come
    // back exactly.
    const auto png = Picture::fromPixels(1, 1, {0x80400000}).pngBytes();  // half red, premultiplied
    const auto picture = Picture::fromPng(png);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->pixels().size(), 1u);
    EXPECT_EQ(picture->pixels()[0] >> 24, 0x80u);
}

TEST(PictureFromPixels, EncodesAPngThatReadsBack) {
    // Four different opaque colours show a mixed-up row, column or channel, and being opaque they
    // survive the way through PNG without rounding.
    std::vector<std::uint32_t> pixels = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00};
    const auto picture = Picture::fromPixels(2, 2, pixels);
    const auto again = Picture::fromPng(picture.pngBytes());
    ASSERT_TRUE(again);
    EXPECT_EQ(std::vector<std::uint32_t>(again->pixels().begin(), again->pixels().end()), pixels);
}

TEST(PictureFromPixels, GivesTheEmptyPictureForAWrongSize) {
    // The pixels must number width x height: one is given here where four are needed. A size of 0
    // x 0 is empty although its count matches, and so is a negative side.
    EXPECT_TRUE(Picture::fromPixels(2, 2, {0xFF000000}).isEmpty());
    EXPECT_TRUE(Picture::fromPixels(0, 0, {}).isEmpty());
    EXPECT_TRUE(Picture::fromPixels(-1, 4, {}).isEmpty());
}

TEST(PictureEmpty, HasNoSizeNoPixelsNoBytes) {
    const Picture empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(empty.height(), 0);
    EXPECT_TRUE(empty.pixels().empty());
    EXPECT_TRUE(empty.pngBytes().empty());
}

TEST(PictureTagged, SharesThePixelsUnderAnotherNote) {
    const auto picture = *Picture::fromPng(pngOfSize(2, 2));
    const auto tagged = picture.tagged("1502");
    EXPECT_EQ(tagged.tag(), "1502");
    EXPECT_EQ(picture.tag(), "");
    // The tag takes part in equality, while two pictures tagged apart with the same note are
    // equal.
    EXPECT_FALSE(tagged == picture);
    EXPECT_TRUE(tagged == picture.tagged("1502"));
    // The same address, not just equal pixels: tagging makes no second copy.
    EXPECT_EQ(tagged.pixels().data(), picture.pixels().data());
}

TEST(PictureFromPngFile, ReadsFilesAndRefusesMissingOnes) {
    olva::test::ScratchDirectory directory{"services"};
    directory.write("1502.png", pngOfSize(5, 7));
    directory.write("text.png", std::string("no picture"));
    const auto picture = Picture::fromPngFile((directory / "1502.png").string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->height(), 7);
    EXPECT_FALSE(Picture::fromPngFile((directory / "text.png").string()));
    EXPECT_FALSE(Picture::fromPngFile((directory / "missing.png").string()));
    EXPECT_FALSE(Picture::fromPngFile(directory.path().string()));  // a folder
}

// Opening a FIFO to read it waits for a writer; a picture file never is one.
TEST(PictureFromPngFile, RefusesWhatIsNoRegularFileWithoutOpeningIt) {
    olva::test::ScratchDirectory directory{"services"};
    ASSERT_EQ(mkfifo((directory / "fifo.png").c_str(), 0600), 0);
    // Reading /dev/zero would never come to an end, and opening the FIFO, which has no writer,
    // would hang the test.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {directory / "fifo.png", "is a FIFO, not a regular file"},
        {directory.path(), "is a folder, not a regular file"},
        {"/dev/zero", "is a character device, not a regular file"},
        {directory / "missing.png", "no such file"},
    };
    for (const auto& [file, reason] : cases) {
        std::string fault;
        EXPECT_FALSE(Picture::fromPngFile(file.string(), fault)) << file;
        // The reason is compared whole, so it must not carry the file's path.
        EXPECT_EQ(fault, reason) << file;
    }
}

}  // namespace
