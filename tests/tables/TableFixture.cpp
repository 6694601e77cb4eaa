/*
 * Writes two small SQLite files for the table tests and builds an in-memory form whose fields name
 * those files. writeDemonstrationTables must run before a form is bound, since makeBoundForm only
 * records table and column names and opens nothing. The tests then change a field through retype
 * and read the result back through storedNotes, which goes to a store and not to the form. Setup
 * and read failures are thrown as std::runtime_error carrying the database's own message.
 */
#include "tables/TableFixture.h"

#include <stdexcept>

#include "host/runtime/input/FieldEditing.h"
#include "host/services/SqliteDatabase.h"
#include "support/ObjectOfClass.h"

namespace olva::test {

namespace {

// The database comes by reference, so lastError is read after the checked call has run and
// describes that call.
void check(bool succeeded, const host::SqliteDatabase& database) {
    if (!succeeded) throw std::runtime_error(database.lastError());
}

}  // namespace

void writeDemonstrationTables(const std::filesystem::path& directory) {
    host::SqliteDatabase notebook;
    check(notebook.open(directory / "NOTEBOOK.DB", host::SqliteDatabase::Access::readWriteCreate), notebook);
    check(notebook.execute("CREATE TABLE notebook (Number INTEGER, Note TEXT)"), notebook);
    check(notebook.transaction([&] {
        host::SqliteStatement insert = notebook.prepare("INSERT INTO notebook VALUES (?1, ?2)");
        for (int side = 1; side <= 6; ++side) {
            for (int top = 1; top <= 3; ++top) {
                // Side 1 with top 1 gives 11 and side 6 with top 3 gives 63; a number ending in 0
                // or in 4 to 9 has no note.
                const int number = top + 10 * side;
                // SQLite refuses new bindings on a statement that has been stepped, so the reset
                // has to come before the binds on each pass.
                insert.reset();
                if (!insert.bind(1, host::Value(number)) || !insert.bind(2, host::Value("note " + std::to_string(number))) ||
                    !insert.run())
                    return false;
            }
        }
        return true;
    }), notebook);
    host::SqliteDatabase files;
    check(files.open(directory / "FILE_DB.DB", host::SqliteDatabase::Access::readWriteCreate), files);
    // The row order matters to the tests: delta.fsl is looked up as row 3, counted from zero.
    check(files.execute("CREATE TABLE file_db (Name TEXT, Size INTEGER, Modified TEXT);"
                        "INSERT INTO file_db VALUES ('alpha.fsl', 100, '2024-01-01 00:00:00'), "
                        "('beta.fsl', 200, '2024-01-01 00:00:00'), ('gamma.fsl', 300, '2024-01-01 00:00:00'), "
                        "('delta.fsl', 400, '2024-01-01 00:00:00'), ('omega.fsl', 500, '2024-01-01 00:00:00')"),
          files);
}

BoundForm makeBoundForm() {
    BoundForm form;
    form.root = host::makeObject(host::ObjectClass::form, "#Form1");
    host::Object& page = form.root->addChild(host::makeObject(host::ObjectClass::page, "#Page2"));
    host::FieldObject& notes = olva::test::addChildOf<host::FieldObject>(page, "#notes");
    notes.setMemo(true);
    // Low and high bound are both 11, so the range on Number selects one note and the form opens
    // on "note 11".
    notes.tableState.binding = {"NOTEBOOK.DB", "Note", "Number", host::Value(11), host::Value(11)};
    // A plain pointer into the tree under root: it stays valid when the BoundForm is moved, but
    // only while root keeps the tree alive.
    form.notes = &notes;

    host::TableFrameObject& list = olva::test::addChildOf<host::TableFrameObject>(page, "#fileList");
    // The last figure is 705, which leaves 630 units from 76 to 705 inclusive, three rows of 210.
    list.setRect({63, 76, 2640, 75 + 3 * 210});
    list.source.table = "FILE_DB.DB";
    host::Object& row = list.addChild(host::makeObject(host::ObjectClass::record, "#Record5"));
    row.setRect({0, 75, 2459, 210});
    olva::test::addChildOf<host::FieldObject>(row, "Namex").tableState.binding.fieldName = "Name";
    olva::test::addChildOf<host::FieldObject>(row, "Sizex").tableState.binding.fieldName = "Size";
    form.fileList = &list;
    return form;
}

bool retype(host::Object& field, const std::string& text) {
    // With everything selected, the insertion replaces the old text instead of adding to it.
    host::selectWholeText(field);
    return host::insertText(field, text);
}

std::vector<std::string> storedNotes(host::TableStore& store, int number) {
    host::StoredTable table;
    std::string error;
    if (store.find("NOTEBOOK.DB", table, error) != host::TableLookup::found) throw std::runtime_error(error);
    std::vector<host::StoredRow> rows;
    if (!store.readRows(table, {"Note"}, host::RowRange{"Number", host::Value(number), host::Value(number)}, 0, rows, error))
        throw std::runtime_error(error);
    std::vector<std::string> notes;
    // Note is the one column asked for, so it is value 0; a number without a note yields an empty
    // list, not an exception.
    for (const host::StoredRow& row : rows) notes.push_back(row.values.at(0).toText());
    return notes;
}

}  // namespace olva::test
