// Opening and closing the library: the settings, the image table read into the cache, and
// every way the table can fail, each ending with the library open and olvaInitOkay false.

#include <gtest/gtest.h>

#include <fstream>

#include "ImageTables.h"
#include "LibraryFixture.h"
#include "host/services/SqliteDatabase.h"
#include "library/items/Lifecycle.h"
#include "support/DamagedFile.h"
#include "support/PlainPicture.h"

namespace olva {
namespace {

using test::ImageRow;
using test::colourPicture;

// These tests run openLibrary against image tables of different contents and look at what is left
// behind: the settings, olvaInitOkay, the cache ovxImageArray and the lines the observer recorded.
// A test that needs a table writes the file before the opening, because the cache is filled while
// the library opens. Most tests use the fixture's lib; the run through the failures makes an
// Instance of its own for each case, so that no case inherits a cache or a flag.
class Opening : public test::LibraryFixture {};

TEST_F(Opening, SetsTheFixedSettings) {
    openLibrary(*lib);
    const Settings& settings = lib->settings;
    EXPECT_EQ(settings.ovxId, "ovx");
    EXPECT_EQ(settings.ovxImagesDb, "ovxIcons.db");
    EXPECT_EQ(settings.mode2Begins, 400);
    EXPECT_EQ(settings.mode3Begins, 500);
    EXPECT_EQ(settings.mode4Begins, 900);
    EXPECT_EQ(settings.calendarSun, " Su Mo Tu We Th Fr Sa");
    EXPECT_EQ(settings.calendarMon, " Mo Tu We Th Fr Sa Su");
    EXPECT_EQ(settings.calendarStart, 1);
    // Each pair is an image state and the offset added to an item's number to get its image code.
    // Item 502 in state 4 thus shows 502 + 5000 = 5502.
    const std::pair<std::int16_t, std::int16_t> offsets[] = {{2, 1000}, {3, 7000}, {4, 5000}, {5, 9000}, {6, 3000}};
    for (const auto& [state, offset] : offsets) {
        SCOPED_TRACE("image state " + std::to_string(state));
        EXPECT_EQ(settings.statusTranslate[state], offset);
    }
}

TEST_F(Opening, ReadsTheWholeTableIntoTheCache) {
    test::writeImageTable(imageTableFile(), test::rowsForItems({1, 502}));
    openLibrary(*lib);
    EXPECT_TRUE(lib->olvaInitOkay);
    EXPECT_TRUE(observer.lines.empty());
    // Two items with one picture for each of the five states make ten entries, for instance 502 +
    // 7000 = 7502.
    ASSERT_EQ(lib->ovxImageArray.size(), 10u);
    for (std::int32_t code : {1001, 3001, 5001, 7001, 9001, 1502, 3502, 5502, 7502, 9502}) {
        SCOPED_TRACE("code " + std::to_string(code));
        ASSERT_TRUE(lib->ovxImageArray.contains(code));
        // The tag carries the image code as text, which is how a test can later tell which picture
        // an item shows.
        EXPECT_EQ(lib->ovxImageArray.at(code).tag(), std::to_string(code));
        EXPECT_FALSE(lib->ovxImageArray.at(code).isEmpty());
    }
    closeLibrary(*lib);
    EXPECT_FALSE(lib->tcImages->isOpen());
}

// The cache is keyed by code, so two rows with code 1502 leave one entry. Both pictures would
// carry the same tag, so only the pixels can show that the second row won.
TEST_F(Opening, ALaterRecordWithTheSameCodeReplacesTheEarlier) {
    const host::Picture first = colourPicture(0xFFFF0000u);
    const host::Picture second = colourPicture(0xFF00FF00u);
    test::writeImageTable(imageTableFile(), {{host::Value(1502), host::Value(first)},
                                             {host::Value(1502), host::Value(second)}});
    openLibrary(*lib);
    ASSERT_TRUE(lib->olvaInitOkay);
    ASSERT_EQ(lib->ovxImageArray.size(), 1u);
    EXPECT_EQ(lib->ovxImageArray.at(1502).pixels()[0], second.pixels()[0]);
}

// One way to fail: makeTable puts the unusable file at the given path, or nothing at all, and box
// is the exact line the observer must record for it.
struct FailedOpening {
    std::string what;
    std::function<void(const std::filesystem::path&)> makeTable;
    std::string box;
};

// The box tells how far the opening came: no file to locate, no cursor to open on it, or rows that
// cannot be read. Whatever the stage, the cache must end empty, even when good rows came before
// the bad one.
TEST_F(Opening, EveryFailureLeavesTheLibraryOpenWithoutItsTable) {
    const host::Picture picture = colourPicture(0xFF0000FFu);
    // The returned function holds its own copy of the rows, because the parameter is gone by the
    // time the loop calls makeTable.
    auto tableOf = [](std::vector<ImageRow> rows) {
        return [rows](const std::filesystem::path& file) { test::writeImageTable(file, rows); };
    };
    const FailedOpening cases[] = {
        {"no file", [](const std::filesystem::path&) {}, "info ovxLib; open | unable to locate ovxIcons.db"},
        {"a file that is no database",
         [](const std::filesystem::path& file) { std::ofstream(file) << "these are no pictures\n"; },
         "info ovxLib; open | unable to open tCursor on ovxIcons.db"},
        {"an empty file that holds no table", [](const std::filesystem::path& file) { std::ofstream{file}; },
         "info ovxLib; open | unable to open tCursor on ovxIcons.db"},
        {"a code that is a text", tableOf({{host::Value(1001), host::Value(picture)}, {host::Value("abc"), host::Value(picture)}}),
         "info ovxLib; open | unable to read ovxIcons.db"},
        {"a code with a fraction", tableOf({{host::Value(1001.5), host::Value(picture)}}),
         "info ovxLib; open | unable to read ovxIcons.db"},
        {"a code beyond 16 bits", tableOf({{host::Value(std::int64_t{40000}), host::Value(picture)}}),
         "info ovxLib; open | unable to read ovxIcons.db"},
        {"no code", tableOf({{host::blank(), host::Value(picture)}}), "info ovxLib; open | unable to read ovxIcons.db"},
        {"a picture that is a text", tableOf({{host::Value(1001), host::Value("picture")}}),
         "info ovxLib; open | unable to read ovxIcons.db"},
        {"no picture", tableOf({{host::Value(1001), host::blank()}}), "info ovxLib; open | unable to read ovxIcons.db"},
        // Without a picture the library would report every look of every item as not found.
        {"a database of another table and no image table",
         [](const std::filesystem::path& file) {
             // This is a sound database that merely lacks ovxIcons, and it fails at reading,
             // whereas the empty file above already fails at opening the cursor.
             host::SqliteDatabase database;
             database.open(file, host::SqliteDatabase::Access::readWriteCreate);
             database.execute("CREATE TABLE notes (title TEXT)");
         },
         "info ovxLib; open | unable to read ovxIcons.db"},
        {"an image table without a row", tableOf({}), "info ovxLib; open | unable to read ovxIcons.db"},
        // Read up to the damage, the table would be used with only its first rows.
        {"a table damaged after its first rows",
         [&](const std::filesystem::path& file) {
             std::vector<ImageRow> rows;
             // The codes 1000 to 1399 all fit in 16 bits and each has a good picture, so the
             // damage is the only reason to fail. There are many rows so that the last page holds
             // only a part of them.
             for (std::int64_t code = 1000; code < 1400; ++code) rows.push_back({host::Value(code), host::Value(picture)});
             test::writeImageTable(file, rows);
             test::damageTheLastPage(file);
         },
         "info ovxLib; open | unable to read ovxIcons.db"},
        {"a picture larger than a form can show",
         [](const std::filesystem::path& file) {
             // The table is made empty first and the row added by hand, so that the blob goes in
             // exactly as given. Code 1001 is valid, which leaves the size of 8192 by 8192, about
             // 67 million pixels, as the cause.
             test::writeImageTable(file, {});
             host::SqliteDatabase database;
             database.open(file, host::SqliteDatabase::Access::readWrite);
             auto insert = database.prepare("INSERT INTO ovxIcons VALUES (1001, ?1)");
             insert.bindBlob(1, test::pngHeaderOfSize(8192, 8192));
             insert.run();
         },
         "info ovxLib; open | unable to read ovxIcons.db"},
        {"pictures that together are more than a table may hold",
         [](const std::filesystem::path& file) {
             // A single picture of 2048 by 2048 is accepted, as taking the value from fromPng
             // requires. Only the sum of nine, about 37.7 million pixels, goes over the limit.
             const host::Picture large = *host::Picture::fromPng(test::pngHeaderOfSize(2048, 2048));
             std::vector<ImageRow> rows;
             for (std::int64_t code = 1001; code <= 1009; ++code) rows.push_back({host::Value(code), host::Value(large)});
             test::writeImageTable(file, rows);
         },
         "info ovxLib; open | unable to read ovxIcons.db"},
    };
    for (const FailedOpening& failure : cases) {
        SCOPED_TRACE(failure.what);
        // The file of the case before must go first, or a maker would add to it and the case
        // without a file would find one. Removing a file that does not exist is no error.
        std::filesystem::remove(imageTableFile());
        failure.makeTable(imageTableFile());
        Instance fresh(*runtime);
        // Earlier lines are dropped so that the comparison below sees this opening alone and also
        // catches a second box.
        observer.lines.clear();

        openLibrary(fresh);
        EXPECT_FALSE(fresh.olvaInitOkay);
        EXPECT_EQ(observer.take(), std::vector<std::string>{failure.box});
        EXPECT_TRUE(fresh.ovxImageArray.empty());
        EXPECT_EQ(fresh.settings.ovxId, "ovx");  // the settings are in place all the same
        // Closing is run after each failed opening too, so it has to cope with an instance that
        // has no table.
        closeLibrary(fresh);
    }
}

TEST_F(Opening, ABlobThatIsNoPictureEndsTheOpening) {
    // A BLOB that holds no PNG picture reads as no value at all.
    host::SqliteDatabase database;
    // The table is built with plain SQL because the blob must be raw bytes. Four bytes are fewer
    // than the eight of a PNG signature, so they cannot be a picture.
    ASSERT_TRUE(database.open(imageTableFile(), host::SqliteDatabase::Access::readWriteCreate));
    ASSERT_TRUE(database.execute("CREATE TABLE ovxIcons (code INTEGER, picture BLOB);"
                                 "INSERT INTO ovxIcons VALUES (1001, x'00010203');"));
    // The test's own connection is closed before the library opens the same file.
    database.close();
    openLibrary(*lib);
    EXPECT_FALSE(lib->olvaInitOkay);
    EXPECT_EQ(observer.take(), std::vector<std::string>{"info ovxLib; open | unable to read ovxIcons.db"});
}

}  // namespace
}  // namespace olva
