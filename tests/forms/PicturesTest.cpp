// The pictures the forms show: every stored picture at its size, every look of every item in
// the image table, all in the sixteen classic colours, and the five looks of an item told
// apart.

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/api/Picture.h"
#include "tests/forms/FormsFixture.h"

namespace forms::testing {
namespace {

// Checks the pictures from two sources against each other and against fixed lists: PNG files in
// the pictures folder of the form path, and the blobs of the ovxIcons table in the demonstration
// data. Both are decoded into host::Picture, so the same size, colour and pixel checks serve for
// either. The table tests call imageTable, which reads the database afresh each time, and look
// pictures up by an item code plus an offset that stands for the look. The last test joins the two
// sources by comparing table pictures with files pixel by pixel.
const std::set<std::uint32_t> classicColours{0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                             0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                             0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The colours a picture uses, as 0xRRGGBB; the pictures are opaque.
std::set<std::uint32_t> coloursOf(const host::Picture& picture) {
    // The mask drops the top byte, so 0xFFC0C0C0 is counted as 0xC0C0C0 and can match an entry of
    // classicColours. The set folds repeated pixels into one entry, which makes its size the
    // number of different colours.
    std::set<std::uint32_t> colours;
    for (std::uint32_t pixel : picture.pixels()) colours.insert(pixel & 0xFFFFFF);
    return colours;
}

bool usesOnlyClassicColours(const host::Picture& picture) {
    // A picture without pixels would pass, since all_of holds for an empty set; the tests that
    // call this also check width and height.
    return std::ranges::all_of(coloursOf(picture), [](std::uint32_t colour) { return classicColours.contains(colour); });
}

// The order of the fields matters: the list below fills them by position and the loop unpacks them
// by position.
struct StoredPicture {
    std::string file;
    int width;
    int height;
};

TEST(StoredPictures, EachHasTheSizeOfItsBitmapAndTheClassicColours) {
    const std::vector<StoredPicture> pictures{
        {"sideTab.png", 83, 16},        {"topTab.png", 70, 20},         {"buttonOk.png", 63, 39},
        {"buttonOkPlain.png", 63, 39},  {"buttonCancel.png", 63, 39},   {"buttonOpen.png", 63, 39},
        {"buttonHelp.png", 63, 39},     {"monthPrevious.png", 16, 13},  {"monthNext.png", 16, 13},
        {"clockFace.png", 32, 32},      {"cornerNext.png", 18, 18},     {"cornerPrevious.png", 18, 18},
        {"cameraStrip.png", 128, 32},
    };
    for (const auto& [file, width, height] : pictures) {
        const auto picture = host::Picture::fromPngFile((formPath / "pictures" / file).string());
        // A picture that can't be read ends the whole test here, because the lines below
        // dereference it; a wrong size or colour is only noted and the loop goes on to the next
        // file.
        ASSERT_TRUE(picture.has_value()) << file;
        EXPECT_EQ(picture->width(), width) << file;
        EXPECT_EQ(picture->height(), height) << file;
        EXPECT_TRUE(usesOnlyClassicColours(*picture)) << file;
    }
    // The page corners are drawn in two colours.
    for (const char* corner : {"cornerNext.png", "cornerPrevious.png"})
        EXPECT_EQ(coloursOf(*host::Picture::fromPngFile((formPath / "pictures" / corner).string())).size(), 2u);
}

TEST(StoredPictures, TheFourCameraFramesDiffer) {
    const auto strip = host::Picture::fromPngFile((formPath / "pictures/cameraStrip.png").string());
    ASSERT_TRUE(strip.has_value());
    const auto pixels = strip->pixels();
    std::vector<std::vector<std::uint32_t>> frames(4);
    // Cuts the strip into four frames of 32 by 32, taking it to be 128 by 32 as the list above
    // requires. The pixel at x 40, y 2 is number 2 * 128 + 40 = 296 and goes to frame 40 / 32 = 1.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) frames[x / 32].push_back(pixels[y * 128 + x]);
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) EXPECT_NE(frames[a], frames[b]) << "frames " << a << " and " << b;
}

// The image table's pictures by image code.
std::map<int, host::Picture> imageTable() {
    std::map<int, host::Picture> pictures;
    sqlite3* database = nullptr;
    // Opening read-only never creates a missing file. If the open fails the map stays empty, and
    // the tests then fail on their lookups instead of here.
    if (sqlite3_open_v2((demoData / "ovxIcons.db").string().c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database, "SELECT code, picture FROM ovxIcons", -1, &statement, nullptr);
        // A failed prepare leaves the statement null, which skips the loop.
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 1));
            // The blob belongs to SQLite and lasts only until the next step or the finalize, so
            // its bytes are copied before decoding.
            std::vector<std::uint8_t> png(bytes, bytes + sqlite3_column_bytes(statement, 1));
            // A row whose picture can't be decoded is left out, which shows as a map that is too
            // small. If a code came twice, the later row would replace the earlier.
            if (auto picture = host::Picture::fromPng(std::move(png))) pictures[sqlite3_column_int(statement, 0)] = *picture;
        }
        // The statement has to be finalized before the close, as sqlite3_close refuses a
        // connection that still has one.
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return pictures;
}

struct ItemPictures {
    int code;
    int width;
    int height;
};

TEST(ImageTable, HoldsFiveDistinctLooksOfEveryItemCode) {
    const std::vector<ItemPictures> items{{1, 63, 39}, {2, 63, 39}, {4, 63, 39}, {5, 63, 39}, {501, 70, 20}, {502, 83, 16}};
    const std::vector<int> offsets{1000, 7000, 5000, 9000, 3000};  // off, on, off with focus, on with focus, pressed
    const auto table = imageTable();
    // Six items with five looks make 30 pictures. The sums of code and offset are all different,
    // so this count together with the lookups below also rules out pictures under any other code.
    EXPECT_EQ(table.size(), items.size() * offsets.size());
    for (const auto& [code, width, height] : items) {
        std::vector<std::vector<std::uint32_t>> looks;
        for (int offset : offsets) {
            // Item 501 with offset 7000, for example, is looked up as 7501.
            const auto found = table.find(code + offset);
            ASSERT_NE(found, table.end()) << code + offset;
            EXPECT_EQ(found->second.width(), width) << code + offset;
            EXPECT_EQ(found->second.height(), height) << code + offset;
            EXPECT_TRUE(usesOnlyClassicColours(found->second)) << code + offset;
            const auto pixels = found->second.pixels();
            looks.emplace_back(pixels.begin(), pixels.end());
        }
        // Compares each pair of looks once, ten pairs for an item.
        for (std::size_t a = 0; a < looks.size(); ++a)
            for (std::size_t b = a + 1; b < looks.size(); ++b)
                EXPECT_NE(looks[a], looks[b]) << "item " << code << ": offsets " << offsets[a] << " and " << offsets[b];
    }
}

TEST(ImageTable, AnItemsOffLookIsThePictureStoredWithIt) {
    const auto table = imageTable();
    // Each code here is an item code plus 1000, the offset of the off look: 1501 is item 501.
    const std::vector<std::pair<int, std::string>> stored{
        {1501, "topTab.png"}, {1502, "sideTab.png"}, {1001, "buttonOk.png"}, {1002, "buttonCancel.png"},
        {1004, "buttonHelp.png"}, {1005, "buttonOpen.png"}};
    for (const auto& [code, file] : stored) {
        const auto picture = host::Picture::fromPngFile((formPath / "pictures" / file).string());
        ASSERT_TRUE(picture.has_value() && table.contains(code)) << file;
        const auto a = picture->pixels();
        const auto b = table.at(code).pixels();
        EXPECT_TRUE(std::ranges::equal(a, b)) << file;
    }
}

}  // namespace
}  // namespace forms::testing
