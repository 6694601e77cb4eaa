#include <gtest/gtest.h>

#include "host/api/TCursor.h"
#include "host/services/ImageTable.h"
#include "host/services/SqliteDatabase.h"
#include "support/FormlessHost.h"
#include "support/PlainPicture.h"
#include "support/ScratchDirectory.h"
#include "support/ValuePrinting.h"

namespace {

using host::ImageTableRow;
using olva::test::pngOfSize;

class ImageTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        pictures.write("1502.png", pngOfSize(83, 16));
        pictures.write("9502.png", pngOfSize(84, 17));
        pictures.write("502.png", pngOfSize(10, 10));
        pictures.write("0.PNG", pngOfSize(1, 1));
    }

    std::vector<ImageTableRow> listed() {
        std::string error;
        auto rows = host::listImageTable(table, error);
        EXPECT_TRUE(rows) << error;
        return rows.value_or(std::vector<ImageTableRow>{});
    }

    olva::test::ScratchDirectory pictures{"services"};
    olva::test::ScratchDirectory output{"services"};
    std::filesystem::path table = output / "ovxIcons.db";
};

TEST_F(ImageTableTest, BuildsRowsInCodeOrder) {
    std::string error;
    EXPECT_EQ(host::buildImageTable(pictures.path(), table, error), 4) << error;
    EXPECT_EQ(listed(), (std::vector<ImageTableRow>{{0, 1, 1}, {502, 10, 10}, {1502, 83, 16}, {9502, 84, 17}}));
    EXPECT_EQ(output.fileNames(), std::vector<std::string>{"ovxIcons.db"});  // no temporary file left
    EXPECT_TRUE(host::checkImageTable(table, error)) << error;
}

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
    EXPECT_EQ(host::buildImageTable(pictures.path(), table, error), 6) << error;
    EXPECT_EQ(listed(), (std::vector<ImageTableRow>{
                            {0, 1, 1}, {502, 10, 10}, {1502, 83, 16}, {9502, 84, 17}, {10000, 21, 5}, {32767, 22, 6}}));
    EXPECT_TRUE(host::checkImageTable(table, error)) << error;

    olva::test::FormlessHost host{output.path()};
    host::TCursor cursor{host};
    ASSERT_TRUE(cursor.open("ovxIcons.db")) << cursor.lastError();
    for (const auto& [code, width] : {std::pair{10000, 21}, std::pair{32767, 22}}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(cursor.qLocate(host::Value(code)));
        ASSERT_TRUE(cursor(2).isPicture());
        EXPECT_EQ(cursor(2).asPicture()->width(), width);
    }
}

TEST_F(ImageTableTest, RefusesBadPicturesAndWritesNothing) {
    struct Case {
        const char* file;
        std::string content;
        const char* errorMentions;
    };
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
        olva::test::ScratchDirectory folder{"services"};
        for (const auto& name : pictures.fileNames())
            std::filesystem::copy_file(pictures / name, folder / name);
        folder.write(c.file, c.content.empty() ? pngOfSize(2, 2) : std::vector<std::uint8_t>(c.content.begin(), c.content.end()));

        std::string error;
        EXPECT_FALSE(host::buildImageTable(folder.path(), table, error)) << c.file;
        EXPECT_NE(error.find(c.file), std::string::npos) << "names the file: " << error;
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
        EXPECT_TRUE(output.fileNames().empty()) << c.file;
    }
}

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
        png.resize(png.size() - 20);  // the header reads, the pixels do not
        insert.bind(1, host::Value(7502));
        insert.bindBlob(2, png);
        ASSERT_TRUE(insert.run());
    }
    EXPECT_EQ(listed().size(), 5u);  // listing reads headers only
    EXPECT_FALSE(host::checkImageTable(table, error));
    EXPECT_NE(error.find("7502"), std::string::npos) << error;
}

TEST_F(ImageTableTest, ListAndCheckRefuseFilesThatAreNoImageTables) {
    output.write("text.db", std::string(300, 'x'));
    {
        host::SqliteDatabase database;
        ASSERT_TRUE(database.open(output / "names.db", host::SqliteDatabase::Access::readWriteCreate));
        ASSERT_TRUE(database.execute("CREATE TABLE t (code INTEGER, picture BLOB); INSERT INTO t VALUES ('x', x'00')"));
    }
    for (const char* name : {"text.db", "missing.db", "names.db"}) {
        std::string error;
        EXPECT_FALSE(host::listImageTable(output / name, error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_FALSE(host::checkImageTable(output / name, error)) << name;
    }
}

}  // namespace
