#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "host/api/TCursor.h"
#include "host/services/ImageTable.h"
#include "host/services/SqliteDatabase.h"
#include "support/DamagedFile.h"
#include "support/FormlessHost.h"
#include "support/PlainPicture.h"
#include "support/ScratchDirectory.h"
#include "support/ValuePrinting.h"

namespace {

using host::ImageTableRow;
using olva::test::pngHeaderOfSize;
using olva::test::pngOfSize;
namespace fs = std::filesystem;

// symlink_status does not follow links, so a link is reported as a link and not as what it leads
// to.
fs::file_type ownType(const fs::path& path) { return fs::symlink_status(path).type(); }

class ImageTableTest : public ::testing::Test {
protected:
    // The codes sort differently as numbers and as text: 0, 502, 1502, 9502 against 0, 1502, 502,
    // 9502. Each picture has its own size, so a row with the wrong picture shows up, and 0.PNG
    // tests the extension in capitals.
    void SetUp() override {
        pictures.write("1502.png", pngOfSize(83, 16));
        pictures.write("9502.png", pngOfSize(84, 17));
        pictures.write("502.png", pngOfSize(10, 10));
        pictures.write("0.PNG", pngOfSize(1, 1));
    }

    // A failed listing is reported with its error and gives no rows, so the calling test goes on
    // to its own comparison without reading an empty optional.
    std::vector<ImageTableRow> listed() {
        std::string error;
        auto rows = host::listImageTable(table, error);
        EXPECT_TRUE(rows) << error;
        return rows.value_or(std::vector<ImageTableRow>{});
    }

    olva::test::ScratchDirectory pictures{"services"};
    olva::test::ScratchDirectory output{"services"};
    // Built from output, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    std::filesystem::path table = output / "ovxIcons.db";
};

TEST_F(ImageTableTest, BuildsRowsInCodeOrder) {
    std::string error;
    EXPECT_EQ(host::buildImageTable(pictures.path(), table, error), 4) << error;
    // Code, width and height of each row, in the order of the numbers and not of the file names.
    EXPECT_EQ(listed(), (std::vector<ImageTableRow>{{0, 1, 1}, {502, 10, 10}, {1502, 83, 16}, {9502, 84, 17}}));
    EXPECT_EQ(output.fileNames(), std::vector<std::string>{"ovxIcons.db"});  // no temporary file left
    EXPECT_TRUE(host::checkImageTable(table, error)) << error;
}

// Opens the built table the way a form's code does and finds the picture by its code. The cursor
// counts fields from one, so field 2 is the picture.
TEST_F(ImageTableTest, BuiltTableReadsThroughATableCursor) {
    std::string error;
    ASSERT_TRUE(host::buildImageTable(pictures.path(), table, error)) << error;
    olva::test::FormlessHost host{output.path()};
    host::TCursor cursor{host};
    ASSERT_TRUE(cursor.open("ovxIcons.db")) << cursor.lastError();
    ASSERT_TRUE(cursor.qLocate(host::Value(1502)));
    ASSERT_TRUE(cursor(2).isPicture());
    EXPECT_EQ(cursor(2).asPicture()->width(), 83);
}

// Codes of five digits, up to the largest 16-bit one, are built and read back like any other.
TEST_F(ImageTableTest, BuildsAndReadsBackFiveDigitCodes) {
    pictures.write("10000.png", pngOfSize(21, 5));
    pictures.write("32767.png", pngOfSize(22, 6));
    std::string error;
    // The four pictures of SetUp and these two.
    EXPECT_EQ(host::buildImageTable(pictures.path(), table, error), 6) << error;
    EXPECT_EQ(listed(), (std::vector<ImageTableRow>{
                            {0, 1, 1}, {502, 10, 10}, {1502, 83, 16}, {9502, 84, 17}, {10000, 21, 5}, {32767, 22, 6}}));
    EXPECT_TRUE(host::checkImageTable(table, error)) << error;

    olva::test::FormlessHost host{output.path()};
    host::TCursor cursor{host};
    ASSERT_TRUE(cursor.open("ovxIcons.db")) << cursor.lastError();
    // 32767 is 2 to the 15th less 1, the top of the range that a build accepts; 32768 is refused
    // in the test of bad pictures.
    for (const auto& [code, width] : {std::pair{10000, 21}, std::pair{32767, 22}}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(cursor.qLocate(host::Value(code)));
        ASSERT_TRUE(cursor(2).isPicture());
        EXPECT_EQ(cursor(2).asPicture()->width(), width);
    }
}

// Every case adds one bad file to a copy of the good pictures. The error must name that file and
// the reason, and no table may appear, although the other four pictures could have been stored.
TEST_F(ImageTableTest, RefusesBadPicturesAndWritesNothing) {
    struct Case {
        const char* file;
        std::string content;
        const char* errorMentions;
    };
    // Empty content stands for a good 2 x 2 picture, so that only the file's name can be at fault.
    // The number of thirty digits is larger than a 64-bit integer, yet must be reported as out of
    // range like the shorter ones. 01502.png has the same code as 1502.png, so the two would
    // compete for one row.
    const Case cases[] = {
        {"2502.png", "no picture", "no PNG picture"},
        {"icon.png", "", "no image code"},
        {"-1.png", "", "no image code"},
        {"1502.gif", "", "no image code"},
        {"32768.png", "", "outside 0 to 32767"},
        {"999999999.png", "", "outside 0 to 32767"},
        {"123456789012345678901234567890.png", "", "outside 0 to 32767"},
        {"01502.png", "", "also given by"},
        {"README", "", "no image code"},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps the bad file of one case out of the next.
        olva::test::ScratchDirectory folder{"services"};
        for (const auto& name : pictures.fileNames())
            std::filesystem::copy_file(pictures / name, folder / name);
        folder.write(c.file, c.content.empty() ? pngOfSize(2, 2) : std::vector<std::uint8_t>(c.content.begin(), c.content.end()));

        std::string error;
        EXPECT_FALSE(host::buildImageTable(folder.path(), table, error)) << c.file;
        EXPECT_NE(error.find(c.file), std::string::npos) << "names the file: " << error;
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
        // The table's path is shared by all cases, so this also shows that no earlier case left
        // one.
        EXPECT_TRUE(output.fileNames().empty()) << c.file;
    }
}

// The new table may take the old one's place only once every picture has been read. Here the bad
// picture is found first, so the old rows must still be there and no half-made file may lie beside
// them.
TEST_F(ImageTableTest, FailedBuildLeavesTheEarlierTableAsItWas) {
    std::string error;
    ASSERT_TRUE(host::buildImageTable(pictures.path(), table, error)) << error;
    const auto before = listed();
    pictures.write("7502.png", std::string("truncated"));
    EXPECT_FALSE(host::buildImageTable(pictures.path(), table, error));
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(output.fileNames(), std::vector<std::string>{"ovxIcons.db"});
}

TEST_F(ImageTableTest, RefusesAPictureWhoseDataIsCutOff) {
    auto png = pngOfSize(40, 40);
    // A PNG ends with an IEND chunk of 12 bytes, so cutting 20 also reaches into the chunk before
    // it. The header is untouched and still gives 40 x 40, so the fault shows only when the data
    // is read.
    png.resize(png.size() - 20);
    pictures.write("1502.png", png);
    std::string error;
    EXPECT_FALSE(host::buildImageTable(pictures.path(), table, error));
    EXPECT_NE(error.find("1502.png"), std::string::npos) << error;
}

TEST_F(ImageTableTest, RefusesAMissingFolderOrOutputFolder) {
    std::string error;
    EXPECT_FALSE(host::buildImageTable(pictures / "missing", table, error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    // The build does not make the output's folder: a missing one is an error that names the path.
    EXPECT_FALSE(host::buildImageTable(pictures.path(), output / "no-folder" / "ovxIcons.db", error));
    EXPECT_NE(error.find("no-folder"), std::string::npos) << error;
}

TEST_F(ImageTableTest, CheckFindsRowsThatDoNotRead) {
    std::string error;
    ASSERT_TRUE(host::buildImageTable(pictures.path(), table, error)) << error;
    {
        host::SqliteDatabase database;
        ASSERT_TRUE(database.open(table, host::SqliteDatabase::Access::readWrite));
        auto insert = database.prepare("INSERT INTO ovxIcons VALUES (?1, ?2)");
        auto png = pngOfSize(30, 30);
        png.resize(png.size() - 20);  // the header reads, the rest of the picture is not there
        insert.bind(1, host::Value(7502));
        insert.bindBlob(2, png);
        ASSERT_TRUE(insert.run());
    }
    // Listing decodes no pixels, and still finds the picture cut short.
    EXPECT_FALSE(host::listImageTable(table, error));
    EXPECT_NE(error.find("row 4 (code 7502): field 2 is a PNG picture cut short"), std::string::npos) << error;
    EXPECT_FALSE(host::checkImageTable(table, error));
    EXPECT_NE(error.find("7502"), std::string::npos) << error;
}

// The library reads a picture only from a BLOB; list and check must not pass a table whose
// picture bytes are stored as text, which the library then refuses.
TEST_F(ImageTableTest, ListAndCheckRefuseAPictureStoredAsText) {
    std::string error;
    ASSERT_TRUE(host::buildImageTable(pictures.path(), table, error)) << error;
    {
        host::SqliteDatabase database;
        ASSERT_TRUE(database.open(table, host::SqliteDatabase::Access::readWrite));
        // In SQLite a cast from BLOB to TEXT keeps the bytes and changes only the type of the
        // value, so the row holds a complete PNG that is merely of the wrong type.
        auto insert = database.prepare("INSERT INTO ovxIcons VALUES (?1, CAST(?2 AS TEXT))");
        insert.bind(1, host::Value(7502));
        insert.bindBlob(2, pngOfSize(30, 30));
        ASSERT_TRUE(insert.run());
    }
    // Unlike a picture with broken pixels, a value of the wrong type already stops the listing.
    EXPECT_FALSE(host::listImageTable(table, error));
    EXPECT_NE(error.find("code 7502): field 2 is no picture"), std::string::npos) << error;
    EXPECT_FALSE(host::checkImageTable(table, error));
    EXPECT_NE(error.find("code 7502): field 2 is no picture"), std::string::npos) << error;
}

// Three kinds of wrong file: one that is no database, one that does not exist, and a database
// whose table has the right columns but a code that is no number.
TEST_F(ImageTableTest, ListAndCheckRefuseFilesThatAreNoImageTables) {
    output.write("text.db", std::string(300, 'x'));
    {
        host::SqliteDatabase database;
        ASSERT_TRUE(database.open(output / "names.db", host::SqliteDatabase::Access::readWriteCreate));
        // SQLite keeps the text 'x' in an INTEGER column because it cannot be converted. Only a
        // column declared INTEGER PRIMARY KEY would refuse it.
        ASSERT_TRUE(database.execute("CREATE TABLE t (code INTEGER, picture BLOB); INSERT INTO t VALUES ('x', x'00')"));
    }
    for (const char* name : {"text.db", "missing.db", "names.db"}) {
        std::string error;
        EXPECT_FALSE(host::listImageTable(output / name, error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_FALSE(host::checkImageTable(output / name, error)) << name;
    }
}

// OUT is replaced only when it is a regular file or nothing; a symbolic link is written
// through, and anything else is refused and left as it was.
TEST_F(ImageTableTest, WritesThroughLinksAndNeverReplacesASpecialFile) {
    // make sets up what stands at the output path before the build, and check looks at it
    // afterwards. The second folder is for links that lead out of the first.
    struct Case {
        const char* what;
        std::function<void(const fs::path& out, const fs::path& elsewhere)> make;
        const char* refusal;  // nullptr when the table is written
        std::function<void(const fs::path& out, const fs::path& elsewhere)> check;
    };
    // Four rows, as many as the pictures of SetUp, prove that the new table replaced the earlier
    // text.
    const auto isTable = [](const fs::path& file) {
        std::string error;
        const auto rows = host::listImageTable(file, error);
        EXPECT_TRUE(rows) << error;
        EXPECT_EQ(rows ? rows->size() : 0u, 4u) << file;
    };
    // The cases with a refusal come first and must keep the entry at the path exactly as it was.
    // In the others the link stays a link and the table appears at its far end, so a build that
    // renamed its result over the link would fail them.
    const Case cases[] = {
        {"a FIFO", [](const fs::path& out, const fs::path&) { ASSERT_EQ(mkfifo(out.c_str(), 0600), 0); },
         "is a FIFO, not a regular file",
         [](const fs::path& out, const fs::path&) { EXPECT_EQ(ownType(out), fs::file_type::fifo); }},
        {"a folder", [](const fs::path& out, const fs::path&) { fs::create_directory(out); },
         "is a folder, not a regular file",
         [](const fs::path& out, const fs::path&) { EXPECT_EQ(ownType(out), fs::file_type::directory); }},
        {"a link to a device", [](const fs::path& out, const fs::path&) { fs::create_symlink("/dev/null", out); },
         "leads to /dev/null, a character device, not a regular file",
         [](const fs::path& out, const fs::path&) {
             EXPECT_EQ(fs::read_symlink(out), "/dev/null");
             EXPECT_EQ(ownType("/dev/null"), fs::file_type::character);
         }},
        {"links in a ring",
         [](const fs::path& out, const fs::path&) {
             // A relative target is resolved from the folder of the link, so the two links lead to
             // each other and following them never ends. The build has to give up with an error.
             fs::create_symlink("ring.db", out);
             fs::create_symlink(out.filename(), out.parent_path() / "ring.db");
         },
         "symbolic links on the way", [](const fs::path& out, const fs::path&) { EXPECT_EQ(ownType(out), fs::file_type::symlink); }},
        {"a link to a table in another folder",
         [](const fs::path& out, const fs::path& elsewhere) {
             // The stream is a temporary, closed at the end of the statement, so the text is in
             // the file before the build starts.
             std::ofstream(elsewhere / "real.db") << "an earlier table";
             fs::create_symlink(elsewhere / "real.db", out);
         },
         nullptr,
         [&](const fs::path& out, const fs::path& elsewhere) {
             EXPECT_EQ(ownType(out), fs::file_type::symlink);
             isTable(elsewhere / "real.db");
         }},
        {"a link to a file not made yet",
         [](const fs::path& out, const fs::path& elsewhere) { fs::create_symlink(elsewhere / "new.db", out); },
         nullptr,
         [&](const fs::path& out, const fs::path& elsewhere) {
             EXPECT_EQ(ownType(out), fs::file_type::symlink);
             isTable(elsewhere / "new.db");
         }},
        {"a chain of relative links",
         [](const fs::path& out, const fs::path&) {
             std::ofstream(out.parent_path() / "real.db") << "an earlier table";
             // Two steps, ovxIcons.db to middle.db to real.db. The table must land in real.db,
             // with middle.db still a link.
             fs::create_symlink("middle.db", out);
             fs::create_symlink("real.db", out.parent_path() / "middle.db");
         },
         nullptr,
         [&](const fs::path& out, const fs::path&) {
             EXPECT_EQ(ownType(out.parent_path() / "middle.db"), fs::file_type::symlink);
             isTable(out.parent_path() / "real.db");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        olva::test::ScratchDirectory folder{"services"};
        olva::test::ScratchDirectory elsewhere{"services"};
        const fs::path out = folder / "ovxIcons.db";
        c.make(out, elsewhere.path());
        // Taken after make and before the build, so that a file the build leaves behind shows up
        // as a difference.
        const auto before = folder.fileNames();
        const auto beforeElsewhere = elsewhere.fileNames();

        std::string error;
        const auto written = host::buildImageTable(pictures.path(), out, error);
        if (c.refusal != nullptr) {
            EXPECT_FALSE(written);
            // The error names the path as given, even when the trouble lies at the end of a link.
            EXPECT_NE(error.find(out.string()), std::string::npos) << error;
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        } else {
            EXPECT_EQ(written, 4) << error;
        }
        // No temporary file is left, beside the link or beside what it leads to.
        EXPECT_EQ(folder.fileNames(), before);
        // A link to a file not made yet leaves the second folder empty beforehand, and the build
        // then adds one file there. Two files would mean that a temporary one was left.
        if (c.refusal != nullptr || beforeElsewhere.empty()) {
            EXPECT_LE(elsewhere.fileNames().size(), 1u);
        } else {
            EXPECT_EQ(elsewhere.fileNames(), beforeElsewhere);
        }
        c.check(out, elsewhere.path());
    }
}

// A folder of pictures holds only CODE.png files: whatever else is there is named, and never
// opened (a FIFO would hold the build for ever).
TEST_F(ImageTableTest, RefusesFolderEntriesThatAreNoRegularFiles) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* kind;
    };
    // Each entry bears the name 7502.png, which is a good one, so only its kind can be the reason
    // for the refusal. A link is described by what it leads to; reading /dev/zero as a picture
    // would never come to an end.
    const Case cases[] = {
        {"7502.png", [](const fs::path& entry) { ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0); }, "a FIFO"},
        {"7502.png", [](const fs::path& entry) { fs::create_directory(entry); }, "a folder"},
        {"7502.png", [](const fs::path& entry) { fs::create_symlink("/dev/zero", entry); },
         "a symbolic link to a character device"},
        {"7502.png", [](const fs::path& entry) { fs::create_symlink("nowhere.png", entry); },
         "a symbolic link that leads nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        olva::test::ScratchDirectory folder{"services"};
        for (const auto& name : pictures.fileNames()) fs::copy_file(pictures / name, folder / name);
        c.make(folder / c.name);
        std::string error;
        EXPECT_FALSE(host::buildImageTable(folder.path(), table, error));
        // The whole message is compared, path, kind and ending, for example the folder's path,
        // then "7502.png: a FIFO, not a regular file".
        EXPECT_NE(error.find((folder / c.name).string() + ": " + c.kind + ", not a regular file"), std::string::npos)
            << error;
        EXPECT_TRUE(output.fileNames().empty());
    }
}

// A picture is at most what a form can show, and a table's pictures together are bounded, at
// build and at check alike; a picture too large is refused on its header, never decoded.
TEST_F(ImageTableTest, RefusesPicturesLargerThanATableMayHold) {
    // 2048 x 2048 is 4194304 pixels, and eight such pictures are exactly the 33554432 that a table
    // may hold.
    const auto large = pngOfSize(2048, 2048);
    struct Case {
        const char* what;
        std::function<void(const olva::test::ScratchDirectory&)> add;
        const char* refusal;
    };
    // The figure in the second refusal depends on the order of reading, which follows the file
    // names as text: 0.PNG with 1 pixel and 1502.png with 1328 come before the eight large ones,
    // while 502.png and 9502.png come after them. 1 + 1328 + 33554432 is 33555761. Another order,
    // or another size in SetUp, changes that number.
    const Case cases[] = {
        {"a picture of 8192 x 8192 in a few bytes",
         [](const olva::test::ScratchDirectory& folder) { folder.write("1502.png", pngHeaderOfSize(8192, 8192)); },
         "1502.png: a picture of 8192 x 8192 pixels, more than a form can show"},
        {"eight pictures of 2048 x 2048 beside the others",
         [&](const olva::test::ScratchDirectory& folder) {
             for (int code = 2001; code <= 2008; ++code) folder.write(std::to_string(code) + ".png", large);
         },
         "2008.png: with this picture the pictures come to 33555761 pixels, more than the 33554432 an image table may hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        olva::test::ScratchDirectory folder{"services"};
        for (const auto& name : pictures.fileNames()) fs::copy_file(pictures / name, folder / name);
        c.add(folder);
        std::string error;
        EXPECT_FALSE(host::buildImageTable(folder.path(), table, error));
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        EXPECT_TRUE(output.fileNames().empty());
    }

    // The same tables made by another program: check refuses them, list refuses the picture
    // that is too large on its own.
    {
        host::SqliteDatabase database;
        // The file is new here: the refused builds above left nothing at this path, so CREATE
        // TABLE finds no table of that name.
        ASSERT_TRUE(database.open(table, host::SqliteDatabase::Access::readWriteCreate));
        ASSERT_TRUE(database.execute("CREATE TABLE ovxIcons (code INTEGER PRIMARY KEY, picture BLOB)"));
        auto insert = database.prepare("INSERT INTO ovxIcons VALUES (?1, ?2)");
        for (int code = 2001; code <= 2009; ++code) {
            // SQLite refuses new values for a statement that has run until it is reset.
            insert.reset();
            insert.bind(1, host::Value(code));
            insert.bindBlob(2, large);
            ASSERT_TRUE(insert.run());
        }
    }
    std::string error;
    // Listing does not add up the pictures, so it accepts all nine rows.
    EXPECT_EQ(listed().size(), 9u);
    EXPECT_FALSE(host::checkImageTable(table, error));
    // Eight large pictures reach the limit exactly and are still allowed, so the ninth row is the
    // first one refused.
    EXPECT_NE(error.find("row 9 (code 2009): with this picture the pictures come to"), std::string::npos) << error;
    {
        host::SqliteDatabase database;
        ASSERT_TRUE(database.open(table, host::SqliteDatabase::Access::readWrite));
        // Rows are read in the order of their codes, so 1502 becomes row 1, ahead of 2001, and is
        // met before the sum can grow too large.
        auto insert = database.prepare("INSERT INTO ovxIcons VALUES (1502, ?1)");
        insert.bindBlob(1, pngHeaderOfSize(8192, 8192));
        ASSERT_TRUE(insert.run());
    }
    // The list of functions compiles only while both have the same signature.
    for (const auto& read : {host::listImageTable, host::checkImageTable}) {
        EXPECT_FALSE(read(table, error));
        EXPECT_NE(error.find("row 1 (code 1502): field 2 is a picture of 8192 x 8192 pixels"), std::string::npos)
            << error;
    }
}

TEST_F(ImageTableTest, ListAndCheckRefuseADamagedTable) {
    std::string error;
    // At SQLite's default page size 404 pictures fill several pages, so the last page is not the
    // first one, which holds the file's header, and the file still opens as a database.
    for (int code = 2000; code < 2400; ++code) pictures.write(std::to_string(code) + ".png", pngOfSize(8, 8));
    ASSERT_TRUE(host::buildImageTable(pictures.path(), table, error)) << error;
    olva::test::damageTheLastPage(table);
    for (const auto& read : {host::listImageTable, host::checkImageTable}) {
        // A read that fails partway must not be taken for the end of the rows, or a damaged table
        // would pass as a shorter one.
        EXPECT_FALSE(read(table, error));
        EXPECT_NE(error.find(table.string()), std::string::npos) << error;
        // The word comes from SQLite's own message for a damaged database, which must reach the
        // caller together with the file's path.
        EXPECT_NE(error.find("malformed"), std::string::npos) << error;
    }
}

}  // namespace
