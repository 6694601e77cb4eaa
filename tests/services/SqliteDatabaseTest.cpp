/*
 * Runs SqliteDatabase and its statements against real files in a scratch directory. The fixture
 * gives each of its tests a new database with an empty notes table; values go in through bound
 * parameters and are read back by a select or counted. On that rest the checks of stored kinds, of
 * transactions that commit or roll back, also after the connection is reopened or moved, and of
 * columns, errors and read-only access. The last test opens files without the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include "host/services/SqliteDatabase.h"
#include "support/ScratchDirectory.h"
#include "support/ValuePrinting.h"

namespace {

using host::SqliteDatabase;
using host::SqliteStatement;
using host::Value;

class SqliteDatabaseTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test's body from running, so the tests can take the open
    // database and its table as given.
    void SetUp() override {
        ASSERT_TRUE(database.open(file, SqliteDatabase::Access::readWriteCreate)) << database.lastError();
        // The note column has no type, so values keep their kind.
        ASSERT_TRUE(database.execute("CREATE TABLE notes (number INTEGER, note)"));
    }

    // Gives -1 when the query yields no row, a value that no real count can equal.
    std::int64_t rowCount() {
        auto count = database.prepare("SELECT count(*) FROM notes");
        return count.step() == SqliteStatement::Step::row ? *count.column(0).asWholeNumber() : -1;
    }

    // Parameters are numbered from 1, unlike the columns, which are read from 0. The first step
    // that fails ends the chain and gives false.
    bool insert(int number, const Value& note) {
        auto statement = database.prepare("INSERT INTO notes VALUES (?1, ?2)");
        return statement.bind(1, Value(number)) && statement.bind(2, note) && statement.run();
    }

    // The order matters: file is built from directory, and database, declared last, is destroyed
    // before the directory that holds its file.
    olva::test::ScratchDirectory directory{"services"};
    std::filesystem::path file = directory / "NOTEBOOK.DB";
    SqliteDatabase database;
};

TEST_F(SqliteDatabaseTest, BoundValuesComeBackAsTheyWent) {
    struct Case {
        Value stored;
        Value read;
    };
    // SQLite has no boolean and no date type, so true reads back as 1 and the date as its text. 1
    // << 40 would be lost if whole numbers went through 32 bits.
    const Case cases[] = {
        {Value("it's \"quoted\"; DROP TABLE notes"), Value("it's \"quoted\"; DROP TABLE notes")},
        {Value(std::int64_t{1} << 40), Value(std::int64_t{1} << 40)},
        {Value(2.5), Value(2.5)},
        {Value(true), Value(std::int64_t{1})},
        {Value(host::Date(1994, 5, 18)), Value("5-18-1994")},
        {host::blank(), host::blank()},
        {Value(""), Value("")},
    };
    for (const auto& c : cases) {
        // Leaves one row at a time, so the select's first row is the one of this case.
        ASSERT_TRUE(database.execute("DELETE FROM notes"));
        ASSERT_TRUE(insert(1, c.stored));
        auto select = database.prepare("SELECT note FROM notes");
        ASSERT_EQ(select.step(), SqliteStatement::Step::row);
        EXPECT_EQ(select.column(0), c.read) << c.stored.toText();
    }
    // The table is still there: the bound text with DROP TABLE in it was stored and not run.
    EXPECT_EQ(database.tables(), std::vector<std::string>{"notes"});
}

TEST_F(SqliteDatabaseTest, PicturesAreStoredAsPngAndReadAsPictures) {
    const auto picture = host::Picture::fromPixels(2, 3, std::vector<std::uint32_t>(6, 0xFF00FF00));
    ASSERT_TRUE(insert(1, Value(picture)));
    auto select = database.prepare("SELECT note FROM notes");
    ASSERT_EQ(select.step(), SqliteStatement::Step::row);
    const Value read = select.column(0);
    ASSERT_TRUE(read.isPicture());
    EXPECT_EQ(read.asPicture()->height(), 3);
    // The raw bytes of the column are the picture's PNG itself, with nothing wrapped around it.
    EXPECT_EQ(select.columnBlob(0), picture.pngBytes());
}

TEST_F(SqliteDatabaseTest, TransactionCommitsWhenTheWorkSucceeds) {
    EXPECT_TRUE(database.transaction([&] { return insert(1, Value("a")) && insert(2, Value("b")); }));
    EXPECT_EQ(rowCount(), 2);
}

TEST_F(SqliteDatabaseTest, TransactionRollsBackWhenTheWorkFails) {
    ASSERT_TRUE(insert(1, Value("kept")));
    // The insert itself succeeds; the false returned afterwards is what has its row taken back.
    EXPECT_FALSE(database.transaction([&] {
        insert(2, Value("dropped"));
        return false;
    }));
    EXPECT_EQ(rowCount(), 1);
    // An exception rolls back too and still reaches the caller. The lambda names bool as its
    // result because it has no return from which the type could be deduced.
    EXPECT_THROW(database.transaction([&]() -> bool {
        insert(3, Value("dropped"));
        throw std::runtime_error("fails half way");
    }),
                 std::runtime_error);
    EXPECT_EQ(rowCount(), 1);
    // The connection is usable afterwards: no transaction was left open.
    EXPECT_TRUE(database.transaction([&] { return insert(4, Value("later")); }));
    EXPECT_EQ(rowCount(), 2);
}

// A transaction's own statements live as long as the connection: one reopened or moved runs
// its transactions on the connection it has now, so that what a failed one wrote goes.
TEST_F(SqliteDatabaseTest, TransactionsHoldOnTheConnectionReopenedOrMoved) {
    // One transaction runs before the connection changes, so that anything it keeps for the next
    // one already belongs to the old connection.
    ASSERT_TRUE(database.transaction([&] { return insert(1, Value("first")); }));
    // The first change opens the file again without closing it before; the second moves the
    // database out to a temporary and back into the same object.
    const struct {
        const char* what;
        std::function<void(SqliteDatabase&)> change;
    } cases[] = {
        {"reopened", [this](SqliteDatabase& opened) { ASSERT_TRUE(opened.open(file, SqliteDatabase::Access::readWrite)); }},
        {"moved", [](SqliteDatabase& opened) { opened = SqliteDatabase(std::move(opened)); }},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.what);
        sample.change(database);
        // Rows add up over the cases, so each compares with its own start: 1 becomes 2 after the
        // reopening, 2 becomes 3 after the move.
        const std::int64_t before = rowCount();
        // The insert runs first and its result is then turned to false, so there is a written row
        // to roll back.
        EXPECT_FALSE(database.transaction([&] { return insert(10, Value("dropped")) && false; }));
        EXPECT_EQ(rowCount(), before) << "the failed work's row stays";
        EXPECT_TRUE(database.transaction([&] { return insert(11, Value("kept")); })) << database.lastError();
        EXPECT_EQ(rowCount(), before + 1);
    }
}

TEST_F(SqliteDatabaseTest, ColumnsInTheirOrderWithTheirTypes) {
    const auto columns = database.columns("notes");
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].name, "number");
    EXPECT_EQ(columns[0].declaredType, "INTEGER");
    EXPECT_EQ(columns[1].name, "note");
    // An unknown table gives no columns rather than a failure, and a quote within the name does
    // not break out into the SQL.
    EXPECT_TRUE(database.columns("no such table").empty());
    EXPECT_TRUE(database.columns("notes') --").empty());
}

TEST_F(SqliteDatabaseTest, BadStatementsReportTheirReason) {
    auto statement = database.prepare("SELECT * FROM missing");
    EXPECT_FALSE(statement.isValid());
    EXPECT_NE(database.lastError().find("missing"), std::string::npos) << database.lastError();
    // A statement that could not be prepared can still be called: binding gives false and stepping
    // gives error.
    EXPECT_FALSE(statement.bind(1, Value(1)));
    EXPECT_EQ(statement.step(), SqliteStatement::Step::error);
    EXPECT_FALSE(database.execute("NOT SQL"));
}

TEST_F(SqliteDatabaseTest, ReadOnlyOpeningRefusesWrites) {
    ASSERT_TRUE(insert(1, Value("a")));
    database.close();
    SqliteDatabase reader;
    ASSERT_TRUE(reader.open(file, SqliteDatabase::Access::readOnly));
    // The table exists and the statement is sound, so only the read-only access can refuse it.
    EXPECT_FALSE(reader.execute("INSERT INTO notes VALUES (2, 'b')"));
}

TEST(SqliteDatabaseOpen, RefusesFilesThatAreNoDatabase) {
    olva::test::ScratchDirectory directory{"services"};
    // SQLite takes an empty file for an empty database and looks at a file's header only on its
    // first read. 512 bytes of text fill the 100-byte header, and open must read it to refuse the
    // file here.
    directory.write("text.db", std::string(512, 't'));
    SqliteDatabase database;
    EXPECT_FALSE(database.open(directory / "text.db", SqliteDatabase::Access::readOnly));
    EXPECT_FALSE(database.isOpen());
    EXPECT_NE(database.lastError().find("text.db"), std::string::npos);
    EXPECT_FALSE(database.open(directory / "missing.db", SqliteDatabase::Access::readWrite));
    EXPECT_FALSE(std::filesystem::exists(directory / "missing.db"));  // only readWriteCreate makes files
    // A quote inside an identifier is doubled and the whole put in quotes, so a"b stays one name.
    EXPECT_TRUE(SqliteDatabase::quoteIdentifier("a\"b") == "\"a\"\"b\"");
}

}  // namespace
