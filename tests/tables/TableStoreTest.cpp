// The forms' tables on either store, from one set of cases: the embedded SQLite files of the
// working directory and a PostgreSQL database of the test server, made from those files.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/runtime/data/TableBinding.h"
#include "host/services/SqliteDatabase.h"
#include "host/services/TableStore.h"
#include "support/ScratchDirectory.h"
#include "tables/TableFixture.h"
#include "tables/TestServer.h"

namespace {

using host::TableBinding;
using host::Value;
using olva::test::BoundForm;
using olva::test::retype;

// The test parameter: each case below runs once per value.
enum class Store { embedded, server };

// Test listings name the store, not the bytes of the parameter.
void PrintTo(Store store, std::ostream* out) { *out << (store == Store::server ? "Postgres" : "Sqlite"); }

// Holds one session under test, reached through tables(), and opens further stores on demand to
// look at the tables from outside it. Helpers branch on GetParam() only where the two stores need
// different setup.
class TableStoreTest : public ::testing::TestWithParam<Store> {
protected:
    void SetUp() override {
        // The files are written for the server runs too, because the server's tables are made from
        // them.
        olva::test::writeDemonstrationTables(directory.path());
        // Stays null in the embedded runs, so database may be used only where the parameter is
        // Store::server.
        if (GetParam() == Store::server) database = std::make_unique<olva::test::ScratchDatabase>();
    }

    // A session's own store: on the server each is a connection of its own.
    std::shared_ptr<host::TableStore> openStore() {
        if (GetParam() == Store::embedded) return host::makeSqliteTableStore(directory.path());
        std::string error;
        std::shared_ptr<host::TableStore> store = host::makePostgresTableStore(database->uri(), directory.path(), error);
        // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
        // value; after a failure the caller receives the null store.
        EXPECT_TRUE(store) << error;
        return store;
    }

    // The session is made at first use and then shared by the whole test. Resetting binding ends
    // it, and the next call here opens a new one with a new store, which is how the tests imitate
    // reopening the program.
    TableBinding& tables() {
        if (!binding) binding = std::make_unique<TableBinding>(directory.path(), openStore());
        return *binding;
    }

    // Binds a fresh form to the current session, so the note and the file rows are already loaded
    // when it returns.
    BoundForm boundForm() {
        BoundForm form = olva::test::makeBoundForm();
        std::string error;
        EXPECT_TRUE(tables().bindForm(*form.root, error)) << error;
        return form;
    }

    // Reads through a store opened just for this call, so text that is still only in a field of
    // the session under test does not show up here.
    std::vector<std::string> storedNotes(int number) { return olva::test::storedNotes(*openStore(), number); }

    // Makes the store refuse notes longer than ten characters, as a constraint of the table.
    void refuseLongNotes() {
        // The table must already exist on the server, so tests call this after boundForm(). An
        // ASSERT that fails in here leaves only this helper, not the test that called it.
        if (GetParam() == Store::server) {
            // PostgreSQL folds unquoted names to lower case, hence the quotes around Note. The
            // notes already stored have seven characters and satisfy the constraint.
            ASSERT_EQ(database->execute("ALTER TABLE notebook ADD CONSTRAINT short_notes CHECK (length(\"Note\") <= 10)"), "");
            return;
        }
        host::SqliteDatabase notebook;
        ASSERT_TRUE(notebook.open(directory / "NOTEBOOK.DB", host::SqliteDatabase::Access::readWrite));
        // The trigger fires on UPDATE only, which is enough here because the refused edit changes
        // a note that already has a row.
        ASSERT_TRUE(notebook.execute("CREATE TRIGGER short_notes BEFORE UPDATE ON notebook WHEN length(NEW.Note) > 10 "
                                     "BEGIN SELECT RAISE(ABORT, 'a note is at most ten characters'); END"))
            << notebook.lastError();
    }

    // Members are destroyed in reverse order: the session closes first, then the scratch database
    // goes, and the directory with the files goes last.
    olva::test::ScratchDirectory directory{"tables"};
    std::unique_ptr<olva::test::ScratchDatabase> database;
    std::unique_ptr<TableBinding> binding;
};

TEST_P(TableStoreTest, ANoteSwitchShowsTheNoteAndWritesTheEditLeft) {
    BoundForm form = boundForm();
    EXPECT_EQ(form.notes->text(), "note 11");
    ASSERT_TRUE(retype(*form.notes, "changed eleven"));
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"note 11"}) << "typing writes nothing";
    std::string error;
    // Moving the filter does two things in order: the edit left in the field is written under 11,
    // then note 12 is loaded. The checks below cover both halves.
    ASSERT_TRUE(tables().setFilter(*form.notes, Value(12), Value(12), error)) << error;
    EXPECT_EQ(form.notes->text(), "note 12");
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"changed eleven"}) << "read by another session";
    EXPECT_EQ(storedNotes(12), std::vector<std::string>{"note 12"});
    ASSERT_TRUE(tables().setFilter(*form.notes, Value(11), Value(11), error)) << error;
    EXPECT_EQ(form.notes->text(), "changed eleven");
}

TEST_P(TableStoreTest, AnEditForANumberWithoutANoteIsKeptUnderThatNumber) {
    BoundForm form = boundForm();
    std::string error;
    // No row has Number 99, so the switch succeeds with an empty text and no row id.
    ASSERT_TRUE(tables().setFilter(*form.notes, Value(99), Value(99), error)) << error;
    EXPECT_EQ(form.notes->text(), "");
    EXPECT_FALSE(form.notes->tableState.rowId.has_value());
    ASSERT_TRUE(retype(*form.notes, "new note"));
    // Without a row id the edit becomes a new row, and its Number is taken from the filter the
    // field is leaving, 99.
    ASSERT_TRUE(tables().setFilter(*form.notes, Value(11), Value(11), error)) << error;
    EXPECT_EQ(storedNotes(99), std::vector<std::string>{"new note"});
    ASSERT_TRUE(tables().setFilter(*form.notes, Value(99), Value(99), error)) << error;
    EXPECT_EQ(form.notes->text(), "new note");
}

TEST_P(TableStoreTest, AnEditIsWrittenWhenTheFormClosesAndReadOnReopening) {
    {
        BoundForm form = boundForm();
        ASSERT_TRUE(retype(*form.notes, "at close"));
        std::string error;
        // Closing takes both calls: writeEdits stores the text while the note is still the
        // session's own, and releaseLocks then gives it up.
        ASSERT_TRUE(tables().writeEdits(*form.root, error)) << error;
        tables().releaseLocks(*form.root);
    }
    binding.reset();  // a new session
    BoundForm reopened = boundForm();
    EXPECT_EQ(reopened.notes->text(), "at close");
}

TEST_P(TableStoreTest, ValuesAndNamesGoAsParametersAndQuotedIdentifiers) {
    {
        host::SqliteDatabase odd;
        // The table inside the file is named my "table", unlike the file, and one column name
        // holds quotes, a semicolon and a comment mark. The inner block closes this handle before
        // the store opens the file.
        ASSERT_TRUE(odd.open(directory / "ODD.DB", host::SqliteDatabase::Access::readWriteCreate));
        ASSERT_TRUE(odd.execute("CREATE TABLE \"my \"\"table\"\"\" (\"Note \"\"x\"\"; --\" TEXT, \"select\" INTEGER);"
                                "INSERT INTO \"my \"\"table\"\"\" VALUES ('odd one', 7)"));
    }
    std::shared_ptr<host::TableStore> store = openStore();
    host::StoredTable table;
    std::string error;
    // The lookup goes by file name and fills in the real table and column names, which the later
    // calls then pass back as they are.
    ASSERT_EQ(store->find("ODD.DB", table, error), host::TableLookup::found) << error;
    EXPECT_EQ(table.columns, (std::vector<std::string>{"Note \"x\"; --", "select"}));

    struct Case {
        const char* name;
        Value value;
    };
    const Case cases[] = {
        {"quotes and a statement", Value("it's'); DROP TABLE \"my \"\"table\"\"\"; --")},
        {"text beyond ASCII", Value("Größe ≠ 尺寸 😀")},
        {"an empty text", Value("")},
        {"blank", host::blank()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No row id means a new row; the last list supplies the columns that only a new row needs,
        // here select = 8.
        const auto written = store->writeRow(table, std::nullopt, {{"Note \"x\"; --", c.value}}, {{"select", Value(8)}}, error);
        ASSERT_TRUE(written) << error;
        std::vector<host::StoredRow> rows;
        ASSERT_TRUE(store->readRows(table, table.columns, host::RowRange{"select", Value(8), Value(8)}, 0, rows, error)) << error;
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].rowId, *written);
        EXPECT_EQ(rows[0].values[0], c.value);
        EXPECT_EQ(rows[0].values[1], Value(std::int64_t{8})) << "whole numbers stay whole numbers";
        // Moves the row from 8 to 9, so the next case again finds exactly one row in the range 8
        // to 8. After four cases the table holds the first row with 7 and four rows with 9, five
        // in all.
        ASSERT_TRUE(store->writeRow(table, *written, {{"select", Value(9)}}, {}, error)) << error;
    }
    std::vector<host::StoredRow> all;
    ASSERT_TRUE(store->readRows(table, table.columns, std::nullopt, 0, all, error)) << error;
    EXPECT_EQ(all.size(), 1u + std::size(cases)) << "the table is there, with every row";
}

TEST_P(TableStoreTest, AFrameShowsItsRowsMovesAndEmpties) {
    BoundForm form = boundForm();
    ASSERT_EQ(form.fileList->tableFrame().rows.size(), 5u);
    // Rows count from zero, so 3 is the fourth file, and child 0 of the row template is the field
    // bound to Name.
    EXPECT_EQ(TableBinding::cellValue(*form.fileList, 3, *TableBinding::rowTemplate(*form.fileList)->children()[0]),
              Value("delta.fsl"));
    std::string error;
    ASSERT_TRUE(tables().moveRow(*form.fileList, +1, error)) << error;
    EXPECT_EQ(form.fileList->tableFrame().currentRow, 1);
    ASSERT_TRUE(tables().empty(*form.fileList, error)) << error;
    EXPECT_TRUE(form.fileList->tableFrame().rows.empty());

    // The new session reads the table again. On the server this also shows that a table which
    // exists but is empty is not filled from its file a second time.
    binding.reset();
    BoundForm reopened = boundForm();
    EXPECT_TRUE(reopened.fileList->tableFrame().rows.empty()) << "emptied in the table, not only on the screen";
}

TEST_P(TableStoreTest, ARefusedWriteKeepsTheEditAndTheNoteAndWritesNothing) {
    BoundForm form = boundForm();
    // Called after the form is bound, because binding is what makes the server's table that the
    // constraint is added to.
    refuseLongNotes();
    ASSERT_TRUE(retype(*form.notes, "far longer than ten characters"));
    std::string error;
    // The edit is written before the switch. The write of 30 characters fails, so the filter, the
    // text and the modified mark all stay as they were.
    EXPECT_FALSE(tables().setFilter(*form.notes, Value(12), Value(12), error));
    EXPECT_NE(error.find("Cannot save the edit in NOTEBOOK.DB"), std::string::npos) << error;
    EXPECT_EQ(form.notes->text(), "far longer than ten characters");
    EXPECT_TRUE(form.notes->tableState.modified);
    EXPECT_EQ(form.notes->tableState.binding.filterLow, Value(11)) << "the field stays on its note";
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"note 11"});

    ASSERT_TRUE(retype(*form.notes, "short"));
    // Since the filter never left 11, the shortened text still goes to note 11.
    ASSERT_TRUE(tables().setFilter(*form.notes, Value(12), Value(12), error)) << error;
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"short"});
}

TEST_P(TableStoreTest, AMissingTableShowsEmptyAndAnEditToItIsRefused) {
    BoundForm form = olva::test::makeBoundForm();
    // The name is changed before binding, so this test takes the plain form and not boundForm(),
    // which would have bound it to NOTEBOOK.DB.
    form.notes->tableState.binding.table = "NOTHING.DB";
    std::string error;
    // A missing table is no error while reading; it becomes one only when there is an edit to
    // store.
    ASSERT_TRUE(tables().bindForm(*form.root, error)) << error;
    EXPECT_EQ(form.notes->text(), "");
    ASSERT_TRUE(retype(*form.notes, "nowhere to go"));
    EXPECT_FALSE(tables().writeEdits(*form.root, error));
    EXPECT_NE(error.find("NOTHING.DB does not exist"), std::string::npos) << error;
    EXPECT_TRUE(form.notes->tableState.modified) << "the edit stays in the field";
}

TEST_P(TableStoreTest, AFileListingAddsItsRowsToTheTableAndMakesAMissingOne) {
    directory.write("one.fsl", "1");
    directory.write("two.FSL", "22");
    directory.write("other.txt", "333");
    BoundForm form = boundForm();
    std::shared_ptr<host::TableStore> store = openStore();
    std::string error;
    // The pattern ignores case, so one.fsl and two.FSL both count, and the table is found by its
    // name without the extension.
    EXPECT_EQ(store->appendFileListing(directory.path(), "*.fsl", "file_db", error), 2) << error;
    // The rows were added through another store, so the frame still shows five until it is
    // refreshed; then it has 5 + 2 = 7.
    ASSERT_TRUE(tables().refresh(*form.root, "file_db", error)) << error;
    ASSERT_EQ(form.fileList->tableFrame().rows.size(), 7u);
    EXPECT_EQ(form.fileList->tableFrame().rows[5].values[0], Value("one.fsl"));
    // Row 6 is two.FSL, whose content "22" is two bytes long.
    EXPECT_EQ(form.fileList->tableFrame().rows[6].values[1], Value(std::int64_t{2})) << "sizes are whole numbers";

    // No table of this name exists yet, so the listing creates it with its three columns and adds
    // other.txt.
    EXPECT_EQ(store->appendFileListing(directory.path(), "*.txt", "listing_db", error), 1) << error;
    host::StoredTable listing;
    ASSERT_EQ(store->find("LISTING_DB.DB", listing, error), host::TableLookup::found) << error;
    EXPECT_EQ(listing.columns, (std::vector<std::string>{"Name", "Size", "Modified"}));

    // A pattern that leads out of the directory returns -1, which keeps a refusal distinct from a
    // listing that matched nothing.
    EXPECT_EQ(store->appendFileListing(directory.path(), "../*", "file_db", error), -1);
    EXPECT_NE(error.find("refused pattern"), std::string::npos) << error;
}

// Runs the eight cases once per store, sixteen tests in all. The lambda supplies the suffix of
// each test name, which gtest allows to hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothStores, TableStoreTest, ::testing::Values(Store::embedded, Store::server),
                         [](const ::testing::TestParamInfo<Store>& info) {
                             return info.param == Store::embedded ? std::string("Sqlite") : std::string("Postgres");
                         });

}  // namespace
