/*
 * Checks the listing of a directory's files into an SQLite table: the pattern matching, the
 * listing itself and the choice of the table's file. The fixture keeps the listed files and the
 * table in two scratch directories; a test runs enumerateFiles on the first and reads the rows
 * back from the second. The result is the number of rows added, with -1 for a refusal or failure,
 * so 0 is a success that matched nothing. The refusal tests also look at what is left on disk,
 * because a refused listing must not create or change a table file.
 */
#include <gtest/gtest.h>

#include "host/services/FileEnumeration.h"
#include "host/services/SqliteDatabase.h"
#include "host/services/WorkingFiles.h"
#include "support/ScratchDirectory.h"
#include "support/ValuePrinting.h"

namespace {

using host::SqliteDatabase;

// A pattern must cover the whole name, so "*.txt" does not match "notes.txt.bak". The dot is an
// ordinary character: "*.*" needs one in the name, unlike the DOS habit of matching every file.
TEST(FilePattern, MatchesStarAndQuestionMarkWithoutRegardToCase) {
    struct Case {
        std::string_view pattern, name;
        bool matches;
    };
    // In "a*b" against "abab" the star has to take "ba": a matcher that stops at the first b would
    // wrongly say no. The long row of a's has no b at all, and a matcher that tries every way of
    // sharing it among the stars would take very long to find that out.
    const Case cases[] = {
        {"*", "anything.txt", true},
        {"*", "", true},
        {"*.txt", "notes.txt", true},
        {"*.txt", "NOTES.TXT", true},
        {"*.txt", "notes.txt.bak", false},
        {"*.txt", ".txt", true},  // "*" is any text, the empty text too
        {"*.", "notes", false},
        {"*.*", "notes.txt", true},
        {"*.*", "notes", false},
        {"?.db", "a.db", true},
        {"?.db", "ab.db", false},
        {"?.db", ".db", false},  // "?" is exactly one character
        {"file_??.db", "FILE_DB.DB", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"a*b", "abab", true},  // the star takes the first "ab"
        {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"notes.txt", "notes.txt", true},
        {"notes.txt", "notes.txs", false},
        {"", "", true},
        {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::matchesFilePattern(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
}

// A working directory of a few files and a folder, and the listing's table file.
class FileEnumerationTest : public ::testing::Test {
protected:
    // The sizes differ, 5, 1, 6 and 0 bytes, so a row with the wrong file's size shows up. A.TXT
    // tests the case rule, and folder.txt would match "*.txt" if folders were counted.
    void SetUp() override {
        directory.write("b.txt", std::string("12345"));
        directory.write("A.TXT", std::string("1"));
        directory.write("c.md", std::string("readme"));
        directory.write("a1.txt", std::string(""));
        std::filesystem::create_directory(directory / "folder.txt");  // a folder is no file
    }

    // The defaulted comparison lets whole vectors of rows be compared at once.
    struct Row {
        std::string name;
        std::int64_t size;
        bool operator==(const Row&) const = default;
    };

    // Gives no rows when the file does not open. It opens read-only, so that a table the listing
    // failed to make is not created by looking for it.
    std::vector<Row> rowsOf(const std::filesystem::path& file, const std::string& table = "FILE_DB") {
        std::vector<Row> rows;
        SqliteDatabase database;
        if (!database.open(file, SqliteDatabase::Access::readOnly)) return rows;
        // Ordering by rowid gives the rows as they were added, which is what the tests on sorting
        // and appending compare.
        auto select = database.prepare("SELECT Name, Size, Modified FROM " + SqliteDatabase::quoteIdentifier(table) +
                                       " ORDER BY rowid");
        while (select.step() == host::SqliteStatement::Step::row) {
            // A size that is no whole number becomes -1, which cannot pass for the 0 of an empty
            // file.
            rows.push_back(Row{select.column(0).toText(), select.column(1).asWholeNumber().value_or(-1)});
            // The time itself varies from run to run, so only the length of its text is checked.
            EXPECT_EQ(select.column(2).toText().size(), 19u) << "Modified as YYYY-MM-DD HH:MM:SS";
        }
        return rows;
    }

    olva::test::ScratchDirectory directory{"services"};
    olva::test::ScratchDirectory tables{"services"};  // elsewhere, so that the table is not listed itself
};

TEST_F(FileEnumerationTest, AddsOneRowPerMatchingFileSortedByName) {
    const auto table = tables / "FILE_DB.DB";
    // Three of the five entries: c.md does not match, and folder.txt matches but is a folder.
    EXPECT_EQ(host::enumerateFiles(directory.path(), "*.txt", table), 3);
    EXPECT_EQ(rowsOf(table), (std::vector<Row>{{"A.TXT", 1}, {"a1.txt", 0}, {"b.txt", 5}}));
}

TEST_F(FileEnumerationTest, QuestionMarkStandsForOneCharacter) {
    const auto table = tables / "FILE_DB.DB";
    // a1.txt drops out because it has two characters before the dot.
    EXPECT_EQ(host::enumerateFiles(directory.path(), "?.*", table), 3);
    EXPECT_EQ(rowsOf(table), (std::vector<Row>{{"A.TXT", 1}, {"b.txt", 5}, {"c.md", 6}}));
}

// Each call returns only the rows it added. Names are sorted within one call, not across the
// table: c.md stays before b.txt because it was added first.
TEST_F(FileEnumerationTest, AddsToTheRowsAlreadyThere) {
    const auto table = tables / "FILE_DB.DB";
    EXPECT_EQ(host::enumerateFiles(directory.path(), "c.*", table), 1);
    EXPECT_EQ(host::enumerateFiles(directory.path(), "b.*", table), 1);
    EXPECT_EQ(rowsOf(table), (std::vector<Row>{{"c.md", 6}, {"b.txt", 5}}));
}

TEST_F(FileEnumerationTest, NoMatchCreatesTheEmptyTable) {
    const auto table = tables / "FILE_DB.DB";
    EXPECT_EQ(host::enumerateFiles(directory.path(), "*.pdf", table), 0);
    SqliteDatabase database;
    ASSERT_TRUE(database.open(table, SqliteDatabase::Access::readOnly));
    const auto columns = database.columns("FILE_DB");
    // Asserted before the columns are read by index.
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].name, "Name");
    EXPECT_EQ(columns[1].declaredType, "INTEGER");
}

TEST_F(FileEnumerationTest, RefusesPatternsThatReachOutsideTheDirectory) {
    const auto table = tables / "FILE_DB.DB";
    // Separators of either kind, a drive letter and two dots in a row are each refused, the dots
    // even inside a name, as in "*..txt".
    for (const char* pattern : {"../*", "*/x", "sub\\*", "..", "*..txt", "/etc/*", "C:*"}) {
        std::string error;
        EXPECT_EQ(host::enumerateFiles(directory.path(), pattern, table, &error), -1) << pattern;
        EXPECT_NE(error.find("refused pattern"), std::string::npos) << pattern;
    }
    EXPECT_FALSE(std::filesystem::exists(table));  // nothing written
}

TEST_F(FileEnumerationTest, FillsATableThatHasOnlySomeOfTheColumns) {
    const auto table = tables / "names.db";
    {
        SqliteDatabase database;
        ASSERT_TRUE(database.open(table, SqliteDatabase::Access::readWriteCreate));
        ASSERT_TRUE(database.execute("CREATE TABLE files (name TEXT, kept TEXT DEFAULT 'x')"));
    }
    // The table's name need not follow the file's: the rows go to files inside names.db. Column
    // names match in any case, Size and Modified are dropped because the table has no place for
    // them, and kept takes its own default.
    EXPECT_EQ(host::enumerateFiles(directory.path(), "c*", table), 1);
    SqliteDatabase database;
    ASSERT_TRUE(database.open(table, SqliteDatabase::Access::readOnly));
    auto select = database.prepare("SELECT name, kept FROM files");
    ASSERT_EQ(select.step(), host::SqliteStatement::Step::row);
    EXPECT_EQ(select.column(0).toText(), "c.md");
    EXPECT_EQ(select.column(1).toText(), "x");
}

TEST_F(FileEnumerationTest, RefusesATableWithoutANameColumnAndWritesNothing) {
    const auto table = tables / "other.db";
    {
        SqliteDatabase database;
        ASSERT_TRUE(database.open(table, SqliteDatabase::Access::readWriteCreate));
        ASSERT_TRUE(database.execute("CREATE TABLE notes (note TEXT); INSERT INTO notes VALUES ('kept')"));
    }
    std::string error;
    EXPECT_EQ(host::enumerateFiles(directory.path(), "*", table, &error), -1);
    EXPECT_NE(error.find("Name"), std::string::npos) << error;
    SqliteDatabase database;
    ASSERT_TRUE(database.open(table, SqliteDatabase::Access::readOnly));
    // A table of the listing's own must not be added beside the one that cannot take the rows.
    EXPECT_EQ(database.tables(), std::vector<std::string>{"notes"});
}

// SQLite looks at a file's content only when it first reads from it, so opening such a file can
// succeed and the refusal has to come from a later step.
TEST_F(FileEnumerationTest, RefusesATableFileThatIsNoDatabaseAndLeavesIt) {
    const auto table = tables / "FILE_DB.DB";
    const std::string content(200, 'x');
    tables.write("FILE_DB.DB", content);
    EXPECT_EQ(host::enumerateFiles(directory.path(), "*", table), -1);
    EXPECT_EQ(std::filesystem::file_size(table), content.size());
}

TEST_F(FileEnumerationTest, ReportsADirectoryThatCannotBeRead) {
    std::string error;
    // The directory has to be read before the table is made, or the failure would leave an empty
    // table behind.
    EXPECT_EQ(host::enumerateFiles(directory / "no-such-folder", "*", tables / "FILE_DB.DB", &error), -1);
    EXPECT_NE(error.find("no-such-folder"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(tables / "FILE_DB.DB"));
}

TEST(TableFileFor, AppendsDbAndKeepsTheSpellingOfAnExistingFile) {
    olva::test::ScratchDirectory directory{"services"};
    // No such file exists yet, so the new name is made in capitals; a name that already ends in
    // .db keeps its spelling.
    EXPECT_EQ(host::tableFileFor(directory.path(), "file_db"), directory / "FILE_DB.DB");
    EXPECT_EQ(host::tableFileFor(directory.path(), "notes.db"), directory / "notes.db");
    // From here on a file exists, and both spellings must lead to it. Where file names are
    // case-sensitive, a second table would otherwise appear beside the first.
    directory.write("File_Db.db", std::string());
    EXPECT_EQ(host::tableFileFor(directory.path(), "file_db"), directory / "File_Db.db");
    EXPECT_EQ(host::tableFileFor(directory.path(), "FILE_DB.DB"), directory / "File_Db.db");
    // The name must be a plain file name: an empty one, or one with a separator or "..", gives no
    // path.
    for (const char* refused : {"", "../file_db", "a/b", "..", "a\\b"})
        EXPECT_EQ(host::tableFileFor(directory.path(), refused), std::nullopt) << refused;
}

}  // namespace
