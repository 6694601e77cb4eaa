/*
 * Opens a cursor on SQLite files by their bare names and checks scanning, field access, lookup by
 * the first field, closing, reopening and the refusals of open. Before each test the fixture
 * builds an image table in a scratch directory, and a host with that working directory tells the
 * cursor where names are looked up. After a successful open, qLocate moves the cursor to a record,
 * the call operator reads that record's fields counting from 1, and scan hands the cursor itself
 * to a visit until the visit returns false or closes it. Fields that cannot be read come back
 * unassigned.
 */
#include <gtest/gtest.h>

#include "host/api/TCursor.h"
#include "host/services/SqliteDatabase.h"
#include "support/FormlessHost.h"
#include "support/PlainPicture.h"
#include "support/ScratchDirectory.h"
#include "support/ValuePrinting.h"

namespace {

using host::SqliteDatabase;
using host::TCursor;
using host::Value;
using olva::test::pngOfSize;

// A working directory with an image table whose rows are out of code order, so that table
// order and code order differ.
class TCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        SqliteDatabase database;
        ASSERT_TRUE(database.open(directory / "ovxIcons.db", SqliteDatabase::Access::readWriteCreate));
        ASSERT_TRUE(database.execute("CREATE TABLE ovxIcons (code INTEGER, picture BLOB, note TEXT)"));
        auto insert = database.prepare("INSERT INTO ovxIcons VALUES (?1, ?2, ?3)");
        // The width marks the row: 9502 has 11, 1502 has 12 and 3502 has 13, so a picture's width
        // alone tells which record the cursor is on.
        for (const auto& [code, width] : std::vector<std::pair<int, int>>{{9502, 11}, {1502, 12}, {3502, 13}}) {
            // SQLite takes no new bindings on a statement that has been stepped until it is reset,
            // so the reset comes ahead of the binds.
            insert.reset();
            insert.bind(1, Value(code));
            insert.bindBlob(2, pngOfSize(width, 5));
            insert.bind(3, Value("code " + std::to_string(code)));
            ASSERT_TRUE(insert.run());
        }
        insert.reset();
        // Neither the picture nor the note of this last row yields a value, yet its code still
        // lets qLocate find it.
        insert.bind(1, Value(7000));
        insert.bindBlob(2, {1, 2, 3});  // bytes that are no picture
        insert.bind(3, host::blank());
        ASSERT_TRUE(insert.run());
    }

    // The order of these members matters: the host needs the directory's path and the cursor needs
    // the host. They go in reverse, so the cursor is gone before its directory is removed.
    olva::test::ScratchDirectory directory{"services"};
    olva::test::FormlessHost host{directory.path()};
    TCursor cursor{host};
};

TEST_F(TCursorTest, ScansEveryRecordInTableOrder) {
    ASSERT_TRUE(cursor.open("ovxIcons.db")) << cursor.lastError();
    std::vector<std::int64_t> codes;
    cursor.scan([&](TCursor& record) {
        codes.push_back(*record(1).asWholeNumber());
        return true;
    });
    EXPECT_EQ(codes, (std::vector<std::int64_t>{9502, 1502, 3502, 7000}));
}

TEST_F(TCursorTest, ScanStopsWhenTheVisitSaysSo) {
    ASSERT_TRUE(cursor.open("ovxIcons.db"));
    int visits = 0;
    // The first visit gives 1 < 2 and goes on, the second gives 2 < 2 and stops, with two of the
    // four records unvisited.
    cursor.scan([&](TCursor&) { return ++visits < 2; });
    EXPECT_EQ(visits, 2);
}

TEST_F(TCursorTest, ScanStopsWhenTheVisitClosesTheCursor) {
    ASSERT_TRUE(cursor.open("ovxIcons.db"));
    int visits = 0;
    cursor.scan([&](TCursor& record) {
        ++visits;
        record.close();
        // Asks for the next record, so that the closing alone can be what ends the scan.
        return true;
    });
    EXPECT_EQ(visits, 1);
    EXPECT_FALSE(cursor.isOpen());
}

TEST_F(TCursorTest, ReadsFieldsInColumnOrderWithPicturesAsPictures) {
    ASSERT_TRUE(cursor.open("ovxIcons.db"));
    // A cursor starts on the first record.
    EXPECT_EQ(cursor(1), Value(std::int64_t{9502}));
    ASSERT_TRUE(cursor(2).isPicture());
    EXPECT_EQ(cursor(2).asPicture()->width(), 11);
    EXPECT_EQ(cursor(3), Value("code 9502"));
    EXPECT_FALSE(cursor(4).isAssigned());  // past the last field
    EXPECT_FALSE(cursor(0).isAssigned());
}

TEST_F(TCursorTest, QLocateFindsTheRecordByItsFirstField) {
    ASSERT_TRUE(cursor.open("ovxIcons.db"));
    ASSERT_TRUE(cursor.qLocate(Value(3502)));
    EXPECT_EQ(cursor(2).asPicture()->width(), 13);
    // A number of another kind, or a text, finds the same record.
    ASSERT_TRUE(cursor.qLocate(Value(1502.0)));
    EXPECT_EQ(cursor(3), Value("code 1502"));
    EXPECT_TRUE(cursor.qLocate(Value("3502")));
}

TEST_F(TCursorTest, QLocateThatFindsNothingLeavesTheCursorWhereItWas) {
    ASSERT_TRUE(cursor.open("ovxIcons.db"));
    // Moves off the first record, so that a failed search which went back to the start would show
    // in the last check.
    ASSERT_TRUE(cursor.qLocate(Value(1502)));
    EXPECT_FALSE(cursor.qLocate(Value(4502)));
    EXPECT_FALSE(cursor.qLocate(host::blank()));
    EXPECT_FALSE(cursor.qLocate(Value("1502' OR '1'='1")));  // compared, never run
    EXPECT_EQ(cursor(1), Value(std::int64_t{1502}));
}

TEST_F(TCursorTest, BytesThatAreNoPictureReadAsUnassigned) {
    ASSERT_TRUE(cursor.open("ovxIcons.db"));
    ASSERT_TRUE(cursor.qLocate(Value(7000)));
    EXPECT_FALSE(cursor(2).isAssigned());
    EXPECT_FALSE(cursor(3).isAssigned());  // NULL
}

TEST_F(TCursorTest, FindsTheFileInAnyLetterCase) {
    EXPECT_TRUE(cursor.open("OVXICONS.DB")) << cursor.lastError();
}

TEST_F(TCursorTest, RefusesFilesThatAreNoTables) {
    directory.write("notes.db", std::string("this is a text file, not a database; it is long enough to matter"));
    directory.write("empty.db", std::string());
    {
        // The block closes this connection before the cursor opens the file. Setting user_version
        // writes a database header without making any table, whereas empty.db has no bytes at all,
        // which SQLite takes for an empty database.
        SqliteDatabase database;
        ASSERT_TRUE(database.open(directory / "indexonly.db", SqliteDatabase::Access::readWriteCreate));
        ASSERT_TRUE(database.execute("PRAGMA user_version = 3"));
    }
    std::filesystem::create_directory(directory / "folder.db");
    struct Case {
        const char* name;
        const char* errorMentions;
    };
    const Case cases[] = {
        {"missing.db", "missing.db"},
        {"notes.db", "notes.db"},
        {"empty.db", "no table"},
        {"indexonly.db", "no table"},
        {"folder.db", "folder.db"},
    };
    // One cursor goes through all the cases, so each failed open must leave it closed and ready
    // for the next, with an error that speaks of the current file.
    for (const auto& c : cases) {
        EXPECT_FALSE(cursor.open(c.name)) << c.name;
        EXPECT_FALSE(cursor.isOpen()) << c.name;
        EXPECT_NE(cursor.lastError().find(c.errorMentions), std::string::npos) << c.name << ": " << cursor.lastError();
    }
}

TEST_F(TCursorTest, RefusesNamesThatLeaveTheWorkingDirectory) {
    // A table beside the working directory that a name with a path could reach.
    const auto outside = directory / "outside";
    std::filesystem::create_directory(outside);
    // This host works one level below the fixture's table, so "../ovxIcons.db" would reach a real
    // table if the name were simply joined to the directory.
    olva::test::FormlessHost outsideHost{outside};
    TCursor outsideCursor{outsideHost};
    for (const char* name : {"../ovxIcons.db", "./ovxIcons.db", "..", "sub/ovxIcons.db", "..\\ovxIcons.db", ""}) {
        EXPECT_FALSE(outsideCursor.open(name)) << name;
        EXPECT_FALSE(outsideCursor.lastError().empty()) << name;
    }
    // Joining an absolute path with std::filesystem drops the left side, so this name too would
    // reach the existing table if it were not refused.
    EXPECT_FALSE(outsideCursor.open((directory / "ovxIcons.db").string()));  // an absolute path
}

TEST_F(TCursorTest, ClosedCursorReadsNothing) {
    ASSERT_TRUE(cursor.open("ovxIcons.db"));
    cursor.close();
    EXPECT_FALSE(cursor.isOpen());
    EXPECT_FALSE(cursor(1).isAssigned());
    EXPECT_FALSE(cursor.qLocate(Value(1502)));
    int visits = 0;
    // The visit would return true each time, so a count of 0 means that it was never called.
    cursor.scan([&](TCursor&) { return ++visits > 0; });
    EXPECT_EQ(visits, 0);
}

TEST_F(TCursorTest, ReopeningMovesToTheOtherTable) {
    {
        // Closed at the end of the block, before the cursor opens the file.
        SqliteDatabase database;
        ASSERT_TRUE(database.open(directory / "other.db", SqliteDatabase::Access::readWriteCreate));
        ASSERT_TRUE(database.execute("CREATE TABLE t (name TEXT); INSERT INTO t VALUES ('only')"));
    }
    ASSERT_TRUE(cursor.open("ovxIcons.db"));
    // Opened with no close in between. The new table has a single column, so an assigned second
    // field would come from the old one.
    ASSERT_TRUE(cursor.open("other.db"));
    EXPECT_EQ(cursor(1), Value("only"));
    EXPECT_FALSE(cursor(2).isAssigned());
}

}  // namespace
