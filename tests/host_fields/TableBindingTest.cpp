/*
 * Checks form objects bound to SQLite table files against real databases in a temporary directory:
 * what they show after binding, filtering and moving between rows, and when edits reach the file.
 * The fixture writes two tables before each test; a test then builds a form in memory, binds it
 * and changes its fields or rows. Stored results are read back over a separate connection, or
 * through a second form bound afresh. An edit stays in its field until a filter change, a row move
 * or a call that writes edits, so a check of the file has to follow one of these. Triggers, file
 * permissions, missing files and wrong names provoke the failures, which come back as false with
 * an error text.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/data/TableBinding.h"
#include "host/services/SqliteDatabase.h"
#include "support/ObjectOfClass.h"

namespace {

using host::FieldObject;
using host::Object;
using host::TableFrameObject;
using olva::test::addChildOf;
using host::SqliteDatabase;
using host::SqliteStatement;
using host::TableBinding;
using host::Value;

// A fresh working directory, removed with everything in it at the end of the test.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "olva-fields-XXXXXX").string();
        // mkdtemp replaces the six X's in the buffer it is given, hence a writable string and not
        // a literal. If it fails, path_ stays empty, which SetUp checks.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        // The read-only test takes write permission from this directory, and without it the
        // entries could not be removed. The error_code overloads keep a failed clean-up from
        // throwing out of the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would hold the same path, and whichever went first would remove the directory under
    // the other.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The two kinds of bound objects the demonstration forms use: the notebook's memo, bound to
// NOTEBOOK.DB and filtered on the note number, and the file chooser's list of FILE_DB.DB.
struct TestForm {
    // Holds the object tree. The raw pointers below point into it and are good only as long as it
    // lives; a copied TestForm shares the same tree.
    std::shared_ptr<Object> root = makeObject(host::ObjectClass::form, "#Form1");
    FieldObject* notes = nullptr;
    TableFrameObject* fileList = nullptr;
    FieldObject* nameField = nullptr;
    FieldObject* sizeField = nullptr;
};

// Sets up descriptions only; rows are read when the form is bound. A test that wants another
// binding must change it between this call and bindForm.
TestForm makeForm() {
    TestForm form;
    Object& page = form.root->addChild(makeObject(host::ObjectClass::page, "#Page2"));
    FieldObject& notes = addChildOf<FieldObject>(page, "#notes");
    notes.setMemo(true);
    notes.tableState.binding.table = "NOTEBOOK.DB";
    notes.tableState.binding.fieldName = "Note";
    notes.tableState.binding.filterField = "Number";
    // The filter is a range from low to high; equal ends pick a single note number, here the first
    // one SetUp stores.
    notes.tableState.binding.filterLow = Value(11);
    notes.tableState.binding.filterHigh = Value(11);
    form.notes = &notes;

    TableFrameObject& list = addChildOf<TableFrameObject>(page, "#fileList");
    // The height is 75 + 3 * 210 = 705: the record below starts at 75 and is 210 high, which
    // leaves 630 for rows, or exactly three.
    list.setRect({63, 76, 2640, 75 + 3 * 210});  // room for three rows
    list.source.table = "FILE_DB.DB";
    // One record with one set of fields serves the whole list: the fields hold the current row,
    // while cellValue reads a row by its index.
    Object& row = list.addChild(makeObject(host::ObjectClass::record, "#Record5"));
    row.setRect({0, 75, 2459, 210});
    FieldObject& name = addChildOf<FieldObject>(row, "Namex");
    // Fields in the record name a column and no table; the table is the one the frame around them
    // is bound to.
    name.tableState.binding.fieldName = "Name";
    FieldObject& size = addChildOf<FieldObject>(row, "Sizex");
    size.tableState.binding.fieldName = "Size";
    form.fileList = &list;
    form.nameField = &name;
    form.sizeField = &size;
    return form;
}

class TableBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty path the table files would be made in the current working directory. A
        // fatal failure here also keeps the test body from running.
        ASSERT_FALSE(directory.path().empty());
        SqliteDatabase notebook = openDatabase("NOTEBOOK.DB");
        ASSERT_TRUE(notebook.execute("CREATE TABLE notebook (Number INTEGER, Note TEXT)"));
        ASSERT_TRUE(notebook.transaction([&]() {
            // Gives the numbers 11 to 13, 21 to 23 and so on up to 61 to 63, 18 notes in all. The
            // filter tests rely on the gaps: nothing from 14 to 20 and nothing above 63.
            for (int side = 1; side <= 6; ++side)
                for (int top = 1; top <= 3; ++top) insertNote(notebook, top + 10 * side, "note " + std::to_string(top + 10 * side));
            return true;
        }));
        SqliteDatabase files = openDatabase("FILE_DB.DB");
        ASSERT_TRUE(files.execute("CREATE TABLE file_db (Name TEXT, Size INTEGER, Modified TEXT)"));
        ASSERT_TRUE(files.transaction([&]() {
            // Gamma comes before delta on purpose of the order checks: at index 3 rowid order
            // gives delta.fsl, where name order would give gamma.fsl.
            for (const char* name : {"alpha.fsl", "beta.fsl", "gamma.fsl", "delta.fsl", "omega.fsl"}) insertFile(files, name);
            return true;
        }));
    }

    // Makes the file if it is not there. Each call opens a connection apart from the binding's,
    // and several tests keep it in a block of its own so that it is gone before the binding works
    // again. A failure is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value.
    SqliteDatabase openDatabase(const std::string& file) {
        SqliteDatabase database;
        EXPECT_TRUE(database.open(directory.path() / file, SqliteDatabase::Access::readWriteCreate)) << database.lastError();
        return database;
    }

    // Returns void so that ASSERT can be used. A failure leaves only this helper: the caller goes
    // on, but the test still counts as failed.
    static void insertNote(SqliteDatabase& database, int number, const std::string& note) {
        SqliteStatement insert = database.prepare("INSERT INTO notebook VALUES (?1, ?2)");
        ASSERT_TRUE(insert.bind(1, Value(number)) && insert.bind(2, Value(note)) && insert.run());
    }

    static void insertFile(SqliteDatabase& database, const std::string& name) {
        // The size is the same 100 for each file, which the checks of the Size column count on.
        SqliteStatement insert = database.prepare("INSERT INTO file_db VALUES (?1, 100, '2024-01-01 00:00:00')");
        ASSERT_TRUE(insert.bind(1, Value(name)) && insert.run());
    }

    // The notes stored under a note number, read past the binding.
    std::vector<std::string> storedNotes(int number) {
        // The whole list is returned, not just the first note, so that comparing it with a single
        // text also shows that no second row was made for the number.
        SqliteDatabase notebook = openDatabase("NOTEBOOK.DB");
        SqliteStatement select = notebook.prepare("SELECT Note FROM notebook WHERE Number = ?1 ORDER BY rowid");
        select.bind(1, Value(number));
        std::vector<std::string> notes;
        while (select.step() == SqliteStatement::Step::row) notes.push_back(select.column(0).toText());
        return notes;
    }

    std::int64_t storedFileCount() {
        SqliteDatabase files = openDatabase("FILE_DB.DB");
        SqliteStatement count = files.prepare("SELECT count(*) FROM file_db");
        // count(*) gives a row with 0 for an empty table, so -1 can only mean that the count could
        // not be read.
        return count.step() == SqliteStatement::Step::row ? count.column(0).asWholeNumber().value_or(-1) : -1;
    }

    void bind(TestForm& form) {
        std::string error;
        ASSERT_TRUE(tables.bindForm(*form.root, error)) << error;
    }

    // Types over the whole text of a field, as a person selecting it and typing would.
    static void retype(Object& field, const std::string& text) {
        // With the whole text selected, the insertion replaces it instead of adding to it, and
        // takes the same editing path as typed text.
        host::selectWholeText(field);
        ASSERT_TRUE(host::insertText(field, text));
    }

    ScratchDirectory directory;
    // Must stay below directory: members are made in the order they are declared, and this one
    // needs the finished path. It is also destroyed first, before the files are removed.
    TableBinding tables{directory.path()};
};

TEST_F(TableBindingTest, OpeningAFormShowsTheRowsItsObjectsAreBoundTo) {
    TestForm form = makeForm();
    bind(form);
    EXPECT_EQ(form.notes->text(), "note 11");
    EXPECT_EQ(form.notes->value(), Value("note 11"));
    EXPECT_TRUE(form.notes->tableState.rowId.has_value());

    const host::TableFrameData& list = form.fileList->tableFrame();
    ASSERT_EQ(list.rows.size(), 5u);
    EXPECT_EQ(list.currentRow, 0);
    EXPECT_EQ(list.columns, (std::vector<std::string>{"Name", "Size", "Modified"}));
    EXPECT_EQ(form.nameField->value(), Value("alpha.fsl")) << "rowid order, not name order";
    EXPECT_EQ(form.sizeField->value(), Value(100));
    // Rows count from 0, so index 3 is the fourth file and index 5 is one past the last of the
    // five; a row that is not there reads as blank.
    EXPECT_EQ(TableBinding::cellValue(*form.fileList, 3, *form.nameField), Value("delta.fsl"));
    EXPECT_EQ(TableBinding::cellValue(*form.fileList, 5, *form.nameField), host::blank());
    EXPECT_EQ(TableBinding::visibleRowCount(*form.fileList), 3);
}

TEST_F(TableBindingTest, FieldsOfTheirOwnTakeTypingAtOnceAndListRowsAfterEdit) {
    TestForm form = makeForm();
    bind(form);
    EXPECT_TRUE(form.notes->field().editing);
    EXPECT_FALSE(form.nameField->field().editing);
    EXPECT_FALSE(host::insertText(*form.nameField, "x")) << "the file list only shows names";
    // Called on the root, yet it has to reach a field three levels further down, through page,
    // frame and record.
    TableBinding::edit(*form.root);
    EXPECT_TRUE(form.nameField->field().editing);
}

TEST_F(TableBindingTest, AFilterShowsTheFirstMatchingRow) {
    struct Case {
        Value low;
        Value high;
        std::string shown;
    };
    // The range 20 to 40 holds 21 to 23 and 31 to 33, and the lowest, stored first, is shown. The
    // last two ranges fall in the gap after 13 and above 63.
    const Case cases[] = {
        {Value(41), Value(41), "note 41"},
        {Value(20), Value(40), "note 21"},
        {Value("12"), Value("12"), "note 12"},  // a text bound compares as the number it reads as
        {Value(14), Value(20), ""},             // no note between 14 and 20
        {Value(70), Value(99), ""},
    };
    TestForm form = makeForm();
    bind(form);
    // One form runs through the cases in order, so the range 14 to 20 is set while note 12 is
    // shown: the old text has to be cleared, not just left without a row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low.toText() + ".." + c.high.toText());
        std::string error;
        ASSERT_TRUE(tables.setFilter(*form.notes, c.low, c.high, error)) << error;
        EXPECT_EQ(form.notes->text(), c.shown);
        // An empty text alone would not tell a missing row from a stored empty note; the
        // unassigned value and the absent row id do.
        EXPECT_EQ(form.notes->value().isAssigned(), !c.shown.empty());
        EXPECT_EQ(form.notes->tableState.rowId.has_value(), !c.shown.empty());
    }
}

TEST_F(TableBindingTest, AnEditIsWrittenWhenTheFieldMovesToAnotherFilter) {
    TestForm form = makeForm();
    bind(form);
    // Puts the insertion after the existing text. The \r in the typed text is the line break as
    // fields hold it.
    host::moveCursorToEnd(*form.notes);
    ASSERT_TRUE(host::insertText(*form.notes, "\rsecond line"));
    EXPECT_TRUE(form.notes->tableState.modified);
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"note 11"}) << "not written while typing";

    std::string error;
    // The pending text has to go to the row of note 11 before note 12 is loaded into the same
    // field; in the other order it would be overwritten and lost.
    ASSERT_TRUE(tables.setFilter(*form.notes, Value(12), Value(12), error)) << error;
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"note 11\rsecond line"});
    EXPECT_EQ(form.notes->text(), "note 12");
    EXPECT_FALSE(form.notes->tableState.modified);

    ASSERT_TRUE(tables.setFilter(*form.notes, Value(11), Value(11), error)) << error;
    EXPECT_EQ(form.notes->text(), "note 11\rsecond line");
}

TEST_F(TableBindingTest, AnEditIsWrittenWhenTheFormClosesAndReadBackOnReopening) {
    {
        TestForm form = makeForm();
        bind(form);
        // The quotes, semicolon and comment dashes would change the meaning of an SQL statement
        // they were pasted into. Reading the same text back shows that it was stored as plain
        // data.
        retype(*form.notes, "it's \"quoted\"; DROP TABLE notebook; --");
        std::string error;
        // The form has no close call here: writing the edits under its root is the step that
        // stands for closing.
        ASSERT_TRUE(tables.writeEdits(*form.root, error)) << error;
        EXPECT_FALSE(form.notes->tableState.modified);
    }
    // A new form holds nothing of the earlier edit in its objects, so the text it shows has to
    // come from the table.
    TestForm reopened = makeForm();
    bind(reopened);
    EXPECT_EQ(reopened.notes->text(), "it's \"quoted\"; DROP TABLE notebook; --");
    EXPECT_EQ(storedNotes(12), std::vector<std::string>{"note 12"}) << "other rows untouched";
}

TEST_F(TableBindingTest, AnEditForANoteNumberWithoutARowMakesItsRow) {
    TestForm form = makeForm();
    bind(form);
    std::string error;
    ASSERT_TRUE(tables.setFilter(*form.notes, Value(14), Value(14), error)) << error;
    ASSERT_EQ(form.notes->text(), "");
    ASSERT_TRUE(host::insertText(*form.notes, "a new note"));
    // Leaving the filter writes the note although there is no row to update. storedNotes looks it
    // up by Number, so the new row must also have taken 14 from the filter, not just the typed
    // text.
    ASSERT_TRUE(tables.setFilter(*form.notes, Value(11), Value(11), error)) << error;
    EXPECT_EQ(storedNotes(14), std::vector<std::string>{"a new note"});

    ASSERT_TRUE(tables.setFilter(*form.notes, Value(14), Value(14), error)) << error;
    EXPECT_EQ(form.notes->text(), "a new note");
}

TEST_F(TableBindingTest, AnEditOfARowDeletedBehindTheFormIsWrittenAsANewRow) {
    TestForm form = makeForm();
    bind(form);
    retype(*form.notes, "still wanted");
    {
        SqliteDatabase notebook = openDatabase("NOTEBOOK.DB");
        // The field still holds the id of the row deleted here, so an update by that id would
        // change nothing. The edit must be noticed as unwritten and stored as a new row under 11.
        ASSERT_TRUE(notebook.execute("DELETE FROM notebook WHERE Number = 11"));
    }
    std::string error;
    ASSERT_TRUE(tables.writeEdits(*form.root, error)) << error;
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"still wanted"});
}

TEST_F(TableBindingTest, AValueGivenByAMethodIsWrittenLikeATypedOne) {
    TestForm form = makeForm();
    bind(form);
    // Nothing is typed in this test: that the filter change below stores the text shows that an
    // assigned value counts as an edit too.
    host::assignFieldValue(*form.notes, Value("from a method"));
    EXPECT_EQ(form.notes->text(), "from a method");
    std::string error;
    ASSERT_TRUE(tables.setFilter(*form.notes, Value(12), Value(12), error)) << error;
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"from a method"});
}

TEST_F(TableBindingTest, AnEditTypedIntoAnEmptyFrameMakesAFirstRow) {
    TestForm form = makeForm();
    bind(form);
    std::string error;
    ASSERT_TRUE(tables.empty(*form.fileList, error)) << error;
    // Needed before typing, as fields in a list refuse text until the form is put into editing.
    TableBinding::edit(*form.root);
    ASSERT_TRUE(host::insertText(*form.nameField, "first.fsl"));
    ASSERT_TRUE(tables.writeEdits(*form.root, error)) << error;
    EXPECT_EQ(storedFileCount(), 1);
    // There is no refresh in between: the frame itself has to take up the new row and make it
    // current, going from no row to row 0.
    ASSERT_EQ(form.fileList->tableFrame().rows.size(), 1u);
    EXPECT_EQ(form.fileList->tableFrame().currentRow, 0);
    EXPECT_EQ(form.nameField->text(), "first.fsl");
}

TEST_F(TableBindingTest, AnUntouchedFieldWritesNothing) {
    TestForm form = makeForm();
    bind(form);
    host::moveCursorToEnd(*form.notes);  // moving the cursor is no edit
    SqliteDatabase notebook = openDatabase("NOTEBOOK.DB");
    // Writing the unchanged text back would leave the table looking the same. The trigger makes
    // such an update fail, so that it shows as a false return.
    ASSERT_TRUE(notebook.execute("CREATE TRIGGER refuse BEFORE UPDATE ON notebook BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    std::string error;
    EXPECT_TRUE(tables.setFilter(*form.notes, Value(12), Value(12), error)) << error;
    EXPECT_TRUE(tables.writeEdits(*form.root, error)) << error;
}

// A write that the table refuses: the edit stays in the field, the field stays on its row,
// and the reason comes back for the status line. Once the table takes writes again, the same
// edit is written.
TEST_F(TableBindingTest, AFailedWriteKeepsTheEditAndTheRow) {
    TestForm form = makeForm();
    bind(form);
    retype(*form.notes, "keep me");
    {
        SqliteDatabase notebook = openDatabase("NOTEBOOK.DB");
        // RAISE(ABORT) undoes the statement and fails it with the given message, which lets the
        // test look for these very words in the reported error.
        ASSERT_TRUE(notebook.execute(
            "CREATE TRIGGER refuse BEFORE UPDATE ON notebook BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    }
    std::string error;
    // The write has to come before anything of the field is changed: the checks below find text,
    // edit mark and filter as they were before the call.
    EXPECT_FALSE(tables.setFilter(*form.notes, Value(12), Value(12), error));
    EXPECT_NE(error.find("NOTEBOOK.DB"), std::string::npos) << error;
    EXPECT_NE(error.find("the disk is full"), std::string::npos) << error;
    EXPECT_EQ(form.notes->text(), "keep me");
    EXPECT_TRUE(form.notes->tableState.modified);
    EXPECT_EQ(form.notes->tableState.binding.filterLow, Value(11)) << "the field stays on its note";
    EXPECT_FALSE(tables.writeEdits(*form.root, error)) << "closing reports it too";
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"note 11"}) << "nothing half-written";

    {
        SqliteDatabase notebook = openDatabase("NOTEBOOK.DB");
        ASSERT_TRUE(notebook.execute("DROP TRIGGER refuse"));
    }
    // The same call as the one refused, with nothing typed again: it succeeds on the text and the
    // edit mark that the field kept.
    ASSERT_TRUE(tables.setFilter(*form.notes, Value(12), Value(12), error)) << error;
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"keep me"});
}

TEST_F(TableBindingTest, AReadOnlyTableFileKeepsTheEdit) {
    TestForm form = makeForm();
    bind(form);
    retype(*form.notes, "keep me");
    const std::filesystem::path file = directory.path() / "NOTEBOOK.DB";
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    // The directory loses write permission as well, because SQLite makes its journal file beside
    // the database when it writes.
    std::filesystem::permissions(directory.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Permission bits do not hold back root, for whom the write would succeed and the checks below
    // would fail.
    if (access(file.c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write read-only files";

    std::string error;
    EXPECT_FALSE(tables.writeEdits(*form.root, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(form.notes->text(), "keep me");
    EXPECT_TRUE(form.notes->tableState.modified);
}

TEST_F(TableBindingTest, MovingRowsInAFrameMovesItsFields) {
    struct Case {
        std::int32_t delta;
        std::int32_t currentRow;
        std::int32_t topRow;
        const char* name;
    };
    // Three rows fit in the frame; the shown rows follow the current row.
    const Case cases[] = {
        {-1, 0, 0, "alpha.fsl"}, {+1, 1, 0, "beta.fsl"},  {+1, 2, 0, "gamma.fsl"}, {+1, 3, 1, "delta.fsl"},
        {+1, 4, 2, "omega.fsl"}, {+1, 4, 2, "omega.fsl"}, {-1, 3, 2, "delta.fsl"}, {-3, 0, 0, "alpha.fsl"},
    };
    TestForm form = makeForm();
    bind(form);
    // Each step starts where the last one ended. Going to row 3 leaves the shown rows 0 to 2, so
    // topRow becomes 1, and row 4 makes it 2. The next +1 is held at the last row. Going back to
    // row 3 stays within rows 2 to 4, so topRow keeps its 2, and -3 brings both to 0.
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(tables.moveRow(*form.fileList, c.delta, error)) << error;
        EXPECT_EQ(form.fileList->tableFrame().currentRow, c.currentRow);
        EXPECT_EQ(form.fileList->tableFrame().topRow, c.topRow);
        EXPECT_EQ(form.nameField->text(), c.name);
    }
}

TEST_F(TableBindingTest, AnEditInAFrameIsWrittenWhenTheRowChanges) {
    TestForm form = makeForm();
    bind(form);
    TableBinding::edit(*form.root);
    std::string error;
    ASSERT_TRUE(tables.setCurrentRow(*form.fileList, 1, error)) << error;
    retype(*form.nameField, "renamed.fsl");
    // Nothing is written yet, so for the current row cellValue has to give the text in the field,
    // not the value loaded from the table.
    EXPECT_EQ(TableBinding::cellValue(*form.fileList, 1, *form.nameField), Value("renamed.fsl")) << "shown while typed";

    ASSERT_TRUE(tables.moveRow(*form.fileList, +1, error)) << error;
    EXPECT_EQ(form.nameField->text(), "gamma.fsl");
    // Row 1 is no longer current, so this value comes from the frame's loaded rows: the write must
    // have updated them along with the table.
    EXPECT_EQ(TableBinding::cellValue(*form.fileList, 1, *form.nameField), Value("renamed.fsl"));

    TestForm reopened = makeForm();
    bind(reopened);
    EXPECT_EQ(TableBinding::cellValue(*reopened.fileList, 1, *reopened.nameField), Value("renamed.fsl"));
    // The other column of the row has to survive an edit of the name.
    EXPECT_EQ(TableBinding::cellValue(*reopened.fileList, 1, *reopened.sizeField), Value(100));
}

TEST_F(TableBindingTest, AFrameWhoseEditCannotBeWrittenStaysOnItsRow) {
    TestForm form = makeForm();
    bind(form);
    TableBinding::edit(*form.root);
    retype(*form.nameField, "renamed.fsl");
    {
        SqliteDatabase files = openDatabase("FILE_DB.DB");
        ASSERT_TRUE(files.execute("CREATE TRIGGER refuse BEFORE UPDATE ON file_db BEGIN SELECT RAISE(ABORT, 'no'); END"));
    }
    std::string error;
    // As with a filter change, the write comes before the move: when it is refused, the frame must
    // still be on row 0 with the typed name and its edit mark.
    EXPECT_FALSE(tables.moveRow(*form.fileList, +1, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(form.fileList->tableFrame().currentRow, 0);
    EXPECT_EQ(form.nameField->text(), "renamed.fsl");
    EXPECT_TRUE(form.nameField->tableState.modified);
}

TEST_F(TableBindingTest, EmptyingAFrameDeletesEveryRowOfItsTable) {
    TestForm form = makeForm();
    bind(form);
    std::string error;
    // Moves off the first row, so that the -1 checked below is reached from row 2 and not from the
    // starting position.
    ASSERT_TRUE(tables.moveRow(*form.fileList, +2, error)) << error;
    ASSERT_TRUE(tables.empty(*form.fileList, error)) << error;
    EXPECT_EQ(storedFileCount(), 0);
    EXPECT_TRUE(form.fileList->tableFrame().rows.empty());
    // -1 stands for no current row; 0 would point at a row that does not exist.
    EXPECT_EQ(form.fileList->tableFrame().currentRow, -1);
    EXPECT_EQ(form.nameField->text(), "");
    EXPECT_FALSE(form.nameField->value().isAssigned());
    EXPECT_TRUE(tables.moveRow(*form.fileList, +1, error)) << "moving in an empty frame does nothing";
    EXPECT_EQ(form.fileList->tableFrame().currentRow, -1);
}

TEST_F(TableBindingTest, AFrameShowsRowsWrittenBehindItsBackAfterARefresh) {
    TestForm form = makeForm();
    bind(form);
    std::string error;
    ASSERT_TRUE(tables.setCurrentRow(*form.fileList, 1, error)) << error;  // beta.fsl
    {
        SqliteDatabase files = openDatabase("FILE_DB.DB");
        // One row goes and one comes, so the count stays at five and proves nothing by itself.
        // Beta moves from index 1 to 0: the current row has to be found again by which row it is,
        // since index 1 is now gamma.fsl.
        ASSERT_TRUE(files.execute("DELETE FROM file_db WHERE Name = 'alpha.fsl'"));
        insertFile(files, "zeta.fsl");
    }
    // The name differs from the FILE_DB.DB of the binding in letter case and lacks the extension,
    // and still has to match it.
    ASSERT_TRUE(tables.refresh(*form.root, "file_db", error)) << error;  // as the file enumeration names it
    const host::TableFrameData& list = form.fileList->tableFrame();
    ASSERT_EQ(list.rows.size(), 5u);
    EXPECT_EQ(TableBinding::cellValue(*form.fileList, 4, *form.nameField), Value("zeta.fsl"));
    EXPECT_EQ(list.currentRow, 0) << "the current row stays on beta.fsl";
    EXPECT_EQ(form.nameField->text(), "beta.fsl");
    EXPECT_EQ(form.notes->text(), "note 11") << "other tables are not reloaded";
}

TEST_F(TableBindingTest, AMissingTableFileGivesAnEmptyFrameUntilItIsMade) {
    // SetUp has already made this file. With it gone, binding and emptying must both succeed, as a
    // missing table counts as one without rows.
    std::filesystem::remove(directory.path() / "FILE_DB.DB");
    TestForm form = makeForm();
    bind(form);
    EXPECT_TRUE(form.fileList->tableFrame().rows.empty());
    std::string error;
    EXPECT_TRUE(tables.empty(*form.fileList, error)) << error;
    {
        SqliteDatabase files = openDatabase("FILE_DB.DB");
        ASSERT_TRUE(files.execute("CREATE TABLE file_db (Name TEXT, Size INTEGER, Modified TEXT)"));
        insertFile(files, "made.fsl");
    }
    // The form was bound before the file existed; a refresh is enough to pick it up, without
    // binding again.
    ASSERT_TRUE(tables.refresh(*form.root, "FILE_DB.DB", error)) << error;
    EXPECT_EQ(form.nameField->text(), "made.fsl");
}

TEST_F(TableBindingTest, BindingFaultsNameTheFileAndTheColumn) {
    struct Case {
        const char* what;
        std::function<void(TestForm&)> spoil;
        std::string fault;
    };
    const Case cases[] = {
        {"a column the table lacks", [](TestForm& f) { f.notes->tableState.binding.fieldName = "Text"; },
         "NOTEBOOK.DB has no column Text"},
        {"a filter column the table lacks", [](TestForm& f) { f.notes->tableState.binding.filterField = "Page"; },
         "NOTEBOOK.DB has no column Page"},
        {"a list column the table lacks", [](TestForm& f) { f.nameField->tableState.binding.fieldName = "Title"; },
         "FILE_DB.DB has no column Title"},
        {"a table name that leaves the directory", [](TestForm& f) { f.notes->tableState.binding.table = "../NOTEBOOK.DB"; },
         "../NOTEBOOK.DB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestForm form = makeForm();
        // Spoils one name of an otherwise good form. It has to happen before bindForm, which is
        // the call that reports the fault.
        c.spoil(form);
        std::string error;
        EXPECT_FALSE(tables.bindForm(*form.root, error));
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST_F(TableBindingTest, AFileThatIsNoDatabaseIsReportedAndLeftAlone) {
    const std::filesystem::path file = directory.path() / "NOTEBOOK.DB";
    std::filesystem::remove(file);
    { std::FILE* text = std::fopen(file.c_str(), "w"); std::fputs("not a database", text); std::fclose(text); }
    TestForm form = makeForm();
    std::string error;
    // The result is false although the rest gets bound: one bad table must not stop the frame,
    // whose first row is checked below.
    EXPECT_FALSE(tables.bindForm(*form.root, error));
    EXPECT_NE(error.find("NOTEBOOK.DB"), std::string::npos) << error;
    EXPECT_EQ(form.nameField->text(), "alpha.fsl") << "the rest of the form is bound";
    // The text is 14 bytes long; a file turned into a database would have grown.
    EXPECT_EQ(std::filesystem::file_size(file), std::string("not a database").size());
}

TEST_F(TableBindingTest, NamesFromADescriptionAreQuotedAsIdentifiers) {
    {
        SqliteDatabase odd = openDatabase("ODD.DB");
        // Inside a quoted SQL identifier a quote is written twice. The table is thus named my
        // "table", and its columns are Note "x"; -- and select, the latter a keyword of SQL.
        ASSERT_TRUE(odd.execute("CREATE TABLE \"my \"\"table\"\"\" (\"Note \"\"x\"\"; --\" TEXT, \"select\" INTEGER)"));
        ASSERT_TRUE(odd.execute("INSERT INTO \"my \"\"table\"\"\" VALUES ('odd one', 7)"));
    }
    TestForm form = makeForm();
    // The names stand here as they are, without SQL quoting, which is left to the binding. The
    // table's own name differs from the file's and is not given, so it has to be found in the
    // file.
    form.notes->tableState.binding = {"ODD.DB", "Note \"x\"; --", "select", Value(7), Value(7)};
    bind(form);
    EXPECT_EQ(form.notes->text(), "odd one");
    retype(*form.notes, "still odd");
    std::string error;
    ASSERT_TRUE(tables.writeEdits(*form.root, error)) << error;
    TestForm reopened = makeForm();
    // makeForm binds the field to the notebook, so the odd binding has to be copied over before
    // the form is bound.
    reopened.notes->tableState.binding = form.notes->tableState.binding;
    bind(reopened);
    EXPECT_EQ(reopened.notes->text(), "still odd");
}

TEST_F(TableBindingTest, ALockFollowsTheFieldFromRowToRow) {
    TestForm form = makeForm();
    bind(form);
    std::string error;
    ASSERT_TRUE(tables.lockRow(*form.notes, error)) << error;
    // A copy, because the filter change below replaces the field's row id.
    const std::optional<std::int64_t> first = form.notes->tableState.rowId;
    EXPECT_EQ(form.notes->tableState.lockedRowId, first);
    ASSERT_TRUE(tables.setFilter(*form.notes, Value(12), Value(12), error)) << error;
    EXPECT_NE(form.notes->tableState.lockedRowId, first) << "the row left is let go";
    // The check above would also pass if the lock were simply dropped; this one requires it to be
    // on the new row.
    EXPECT_EQ(form.notes->tableState.lockedRowId, form.notes->tableState.rowId) << "the row shown is the one edited";
}

}  // namespace

namespace {

// The store keeps a table file's connection and the file its name stands for: a note switch
// reads the file that is there now all the same, whatever took the place of the one it read.
class TableFileChangesTest : public TableBindingTest {
protected:
    // A notebook file of one note, written beside the table and moved into place whole.
    void placeNotebook(const std::string& file, int number, const std::string& note) {
        // Written under another name and let go at the end of the block, so that the file is
        // complete before it takes its final name.
        const std::string writing = "writing-" + file;
        {
            SqliteDatabase notebook = openDatabase(writing);
            ASSERT_TRUE(notebook.execute("CREATE TABLE notebook (Number INTEGER, Note TEXT)"));
            insertNote(notebook, number, note);
        }
        // A rename within a directory replaces the target in one step. A connection still open on
        // the old file goes on reading the old contents, which is the stale reading these tests
        // watch for.
        std::filesystem::rename(directory.path() / writing, directory.path() / file);
    }

    // Sets the filter even when the number is the one already shown, and that too has to read the
    // file again.
    std::string shownFor(TestForm& form, int number) {
        std::string error;
        EXPECT_TRUE(tables.setFilter(*form.notes, Value(number), Value(number), error)) << error;
        return form.notes->text();
    }
};

TEST_F(TableFileChangesTest, ANoteSwitchReadsTheTableFileThatIsThereNow) {
    TestForm form = makeForm();
    bind(form);
    // Reads the original file first, so that there is an earlier connection and file name that
    // could be wrongly reused below.
    ASSERT_EQ(shownFor(form, 12), "note 12");

    placeNotebook("NOTEBOOK.DB", 12, "replaced 12");
    EXPECT_EQ(shownFor(form, 12), "replaced 12") << "a file moved over the one read is read";

    std::filesystem::remove(directory.path() / "NOTEBOOK.DB");
    placeNotebook("notebook.db", 13, "lower 13");
    EXPECT_EQ(shownFor(form, 13), "lower 13") << "the name in other letter case";

    // Both spellings now exist, each with a note 13 of its own text, so the text shown tells which
    // file was read. This needs a file system that tells upper from lower case.
    placeNotebook("NOTEBOOK.DB", 13, "exact 13");
    EXPECT_EQ(shownFor(form, 13), "exact 13") << "the name as written wins once it is there";

    std::filesystem::remove(directory.path() / "NOTEBOOK.DB");
    // With both files gone, a connection kept open could still deliver note 13; the field must
    // show nothing instead.
    std::filesystem::remove(directory.path() / "notebook.db");
    EXPECT_EQ(shownFor(form, 13), "") << "no file: nothing shown";
    EXPECT_FALSE(form.notes->tableState.rowId.has_value());
}

}  // namespace
