/*
 * Fills the fields and table frames of a form from SQLite table files in a working directory and
 * writes typed edits back. Loading goes from openTable through a SELECT in rowid order into the
 * frame's cached rows or a single field, and then through showValue into the text on screen.
 * Writing gathers modified fields into a RowEdit, which writeRow turns into an UPDATE or an
 * INSERT. Rowids tie the two directions together: they find the row to write and the row to keep
 * current after a reload. Pending edits must be written before a row move, a filter change or a
 * reload, because showing a value clears its modified flag.
 */
#include "host/runtime/TableBinding.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "host/runtime/FieldEditing.h"
#include "host/runtime/Object.h"
#include "host/services/SqliteDatabase.h"
#include "host/services/WorkingFiles.h"

namespace host {

namespace {

// The cast to unsigned char is needed because a char above 127 may be negative, and std::tolower
// is undefined for negative arguments other than EOF.
std::string lowerCase(std::string_view text) {
    std::string lowered(text);
    for (char& character : lowered) character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return lowered;
}

// Used for table columns and file names alike, so a form that says "NAME" finds a column declared
// as "Name".
bool sameName(std::string_view left, std::string_view right) { return lowerCase(left) == lowerCase(right); }

// Collects the faults of several objects in one message: "a", then an empty fault, then "b" gives
// "a; b".
void appendError(std::string& error, const std::string& fault) {
    if (fault.empty()) return;
    if (!error.empty()) error += "; ";
    error += fault;
}

// A table file opened for one operation. Connections are short-lived so that every read sees
// what other forms and the file enumeration wrote meanwhile.
struct OpenTable {
    // Set before the file is looked for, so fileName() can also name a file that turns out to be
    // missing.
    std::filesystem::path file;
    SqliteDatabase database;
    std::string name;                  // the SQLite table the file holds
    std::vector<std::string> columns;  // in table order

    std::string fileName() const { return file.filename().string(); }

    // The index leads back to the column's spelling in the table, which the SQL statements use in
    // place of the form's spelling.
    std::optional<std::size_t> columnIndex(std::string_view column) const {
        for (std::size_t index = 0; index < columns.size(); ++index)
            if (sameName(columns[index], column)) return index;
        return std::nullopt;
    }
};

// missing means a valid table name without a regular file behind it, and leaves the error text
// untouched. Loading treats it as an empty table, while writeRow makes it an error. failed comes
// with the error filled in.
enum class OpenOutcome { opened, missing, failed };

OpenOutcome openTable(const std::filesystem::path& directory, std::string_view tableName,
                      SqliteDatabase::Access access, OpenTable& table, std::string& error) {
    const std::optional<std::filesystem::path> file = tableFileFor(directory, tableName);
    if (!file) {
        error = "\"" + std::string(tableName) + "\" is no table name of the working directory";
        return OpenOutcome::failed;
    }
    table.file = *file;
    std::error_code ignored;
    // The overload with an error code does not throw; a file whose status cannot be read counts as
    // missing as well.
    if (!std::filesystem::is_regular_file(*file, ignored)) return OpenOutcome::missing;
    if (!table.database.open(*file, access)) {
        error = table.fileName() + ": " + table.database.lastError();
        return OpenOutcome::failed;
    }
    // The SQLite table inside the file may be named differently from the file, so its name is
    // asked of the database and not derived from tableName.
    const std::optional<std::string> name = table.database.firstTable();
    if (!name) {
        error = table.fileName() + " holds no table";
        return OpenOutcome::failed;
    }
    table.name = *name;
    for (const SqliteDatabase::Column& column : table.database.columns(*name)) table.columns.push_back(column.name);
    return OpenOutcome::opened;
}

// Compares the resolved file names, so two spellings that lead to the same file match. A name that
// resolves to no file matches nothing, not even itself.
bool sameTableFile(const std::filesystem::path& directory, std::string_view left, std::string_view right) {
    const auto leftFile = tableFileFor(directory, left);
    const auto rightFile = tableFileFor(directory, right);
    return leftFile && rightFile && sameName(leftFile->filename().string(), rightFile->filename().string());
}

// Parents come before their children, which also sets the order of the messages joined by
// appendError.
void collectObjects(Object& object, std::vector<Object*>& into) {
    into.push_back(&object);
    for (const std::shared_ptr<Object>& child : object.children) collectObjects(*child, into);
}

// The pointers are borrowed from the tree, so the list is valid only as long as no object in it is
// removed.
std::vector<Object*> objectsUnder(Object& root) {
    std::vector<Object*> objects;
    collectObjects(root, objects);
    return objects;
}

bool isTableFrame(const Object& object) { return object.is(classes::tableFrame); }

// The table frame a field belongs to as part of its row template; nullptr for a field of its own.
Object* frameOf(Object& field) { return field.parent ? enclosing(*field.parent, classes::tableFrame) : nullptr; }

bool isStandaloneBoundField(Object& object) {
    return object.is(classes::field) && object.field.binding.isBound() && frameOf(object) == nullptr;
}

// The bound fields of a frame's row template.
std::vector<Object*> templateFields(Object& frame) {
    std::vector<Object*> fields;
    for (Object* object : objectsUnder(frame))
        if (object != &frame && object->is(classes::field) && object->field.binding.isBound()) fields.push_back(object);
    return fields;
}

// The field then counts as unedited, so a loaded value is not written back. The text is made from
// the stored value, after withValidText has been applied, so both agree. Cursor and marker return
// to the start because their old positions belong to the old text.
void showValue(Object& field, Value value) {
    field.field.value = withValidText(std::move(value));
    field.field.modified = false;
    field.field.firstLine = 0;
    field.cursorPosition = 0;
    field.markerPosition = 0;
    field.assignText(field.field.value.toText());
}

// The index also fits TableRow::values, since readFrameRows selects the columns in this same
// order.
std::optional<std::size_t> frameColumn(const Object& frame, std::string_view column) {
    const std::vector<std::string>& columns = frame.tableFrame.columns;
    for (std::size_t index = 0; index < columns.size(); ++index)
        if (sameName(columns[index], column)) return index;
    return std::nullopt;
}

// The template fields show the frame's current row.
void showCurrentRow(Object& frame) {
    const TableFrameData& data = frame.tableFrame;
    // A currentRow of -1 stands for no current row.
    const bool hasRow = data.currentRow >= 0 && data.currentRow < static_cast<std::int32_t>(data.rows.size());
    for (Object* field : templateFields(frame)) {
        // Lock and rowid belong to the row shown before. They are dropped first, so that a field
        // left blank below keeps neither.
        field->field.lockedRowId.reset();
        field->field.rowId.reset();
        const std::optional<std::size_t> column = frameColumn(frame, field->field.binding.fieldName);
        if (!hasRow || !column) {
            showValue(*field, blank());
            continue;
        }
        const TableRow& row = data.rows[static_cast<std::size_t>(data.currentRow)];
        field->field.rowId = row.rowId;
        showValue(*field, *column < row.values.size() ? row.values[*column] : blank());
    }
}

// Keeps the current row among the rows shown.
void scrollToCurrentRow(Object& frame) {
    TableFrameData& data = frame.tableFrame;
    const std::int32_t visible = TableBinding::visibleRowCount(frame);
    if (data.currentRow < 0) {
        data.topRow = 0;
        return;
    }
    // Moving above the window makes the current row the first one shown.
    if (data.currentRow < data.topRow) data.topRow = data.currentRow;
    // Moving below the window makes the current row the last one shown: with 5 visible rows,
    // topRow 0 and currentRow 7, topRow becomes 7 - 5 + 1 = 3 and rows 3 to 7 are shown.
    if (data.currentRow >= data.topRow + visible) data.topRow = data.currentRow - visible + 1;
}

// Names cannot be bound as statement parameters, so they are quoted before they go into the SQL
// text.
std::string sqlIdentifier(std::string_view identifier) { return SqliteDatabase::quoteIdentifier(identifier); }

// Reads the rows of a frame's table, filter applied, in rowid order.
bool readFrameRows(const std::filesystem::path& directory, Object& frame, std::string& error) {
    TableFrameData& data = frame.tableFrame;
    OpenTable table;
    const OpenOutcome outcome = openTable(directory, data.table, SqliteDatabase::Access::readOnly, table, error);
    // Cleared whatever the outcome was, so a frame whose table cannot be opened does not go on
    // showing old rows.
    data.rows.clear();
    // A table without a file is shown as an empty one and is no error. The cleared columns tell
    // loadFrame not to complain about unknown field names.
    if (outcome == OpenOutcome::missing) {
        data.columns.clear();
        return true;
    }
    if (outcome == OpenOutcome::failed) return false;
    data.columns = table.columns;

    // The rowid is result column 0, which moves the table's own columns up by one.
    std::string sql = "SELECT rowid";
    for (const std::string& column : table.columns) sql += ", " + sqlIdentifier(column);
    sql += " FROM " + sqlIdentifier(table.name);
    if (data.filter.hasFilter()) {
        const std::optional<std::size_t> filterColumn = table.columnIndex(data.filter.filterField);
        if (!filterColumn) {
            error = table.fileName() + " has no column " + data.filter.filterField;
            return false;
        }
        // BETWEEN includes both ends: with 10 and 20 as bounds, rows holding 10 or 20 are kept.
        // The bounds are bound as ?1 and ?2 and never become part of the SQL text.
        sql += " WHERE " + sqlIdentifier(table.columns[*filterColumn]) + " BETWEEN ?1 AND ?2";
    }
    sql += " ORDER BY rowid";
    SqliteStatement query = table.database.prepare(sql);
    if (!query.isValid()) {
        error = table.fileName() + ": " + table.database.lastError();
        return false;
    }
    if (data.filter.hasFilter()) {
        query.bind(1, data.filter.filterLow);
        query.bind(2, data.filter.filterHigh);
    }
    for (;;) {
        const SqliteStatement::Step step = query.step();
        if (step == SqliteStatement::Step::done) break;
        if (step == SqliteStatement::Step::error) {
            error = table.fileName() + ": " + query.lastError();
            // Rows read before the error are dropped, so that part of a table is not taken for the
            // whole.
            data.rows.clear();
            return false;
        }
        TableRow row;
        row.rowId = query.column(0).asWholeNumber().value_or(0);
        // Starts at 1 to skip the rowid, so result column 1 becomes values[0].
        for (int column = 1; column < query.columnCount(); ++column) row.values.push_back(query.column(column));
        data.rows.push_back(std::move(row));
    }
    return true;
}

// Loads a frame, keeping its current row by rowid where the row still exists.
bool loadFrame(const std::filesystem::path& directory, Object& frame, std::string& error) {
    TableFrameData& data = frame.tableFrame;
    // The rowid has to be noted before readFrameRows clears the rows it is taken from.
    std::optional<std::int64_t> currentRowId;
    if (data.currentRow >= 0 && data.currentRow < static_cast<std::int32_t>(data.rows.size()))
        currentRowId = data.rows[static_cast<std::size_t>(data.currentRow)].rowId;
    const std::int32_t previousIndex = data.currentRow;

    const bool read = readFrameRows(directory, frame, error);
    const auto rowCount = static_cast<std::int32_t>(data.rows.size());
    // The old position is the fallback when the row is gone: with row 7 current and 5 rows left,
    // row 4 becomes current. A position of -1 moves to row 0. No rows must be handled apart,
    // because std::clamp needs a lower bound that is not above the upper one.
    data.currentRow = rowCount == 0 ? -1 : std::clamp(previousIndex, 0, rowCount - 1);
    // The same rowid wins over the position, so the current row is followed when rows before it
    // were added or deleted.
    if (currentRowId) {
        for (std::int32_t index = 0; index < rowCount; ++index)
            if (data.rows[static_cast<std::size_t>(index)].rowId == *currentRowId) data.currentRow = index;
    }
    for (Object* field : templateFields(frame)) {
        // Checked only when the table's columns are known. A field without a column is reported
        // but shown blank, and the rest of the frame still loads.
        if (read && !data.columns.empty() && !frameColumn(frame, field->field.binding.fieldName)) {
            appendError(error, std::filesystem::path(data.table).filename().string() + " has no column " +
                                   field->field.binding.fieldName);
        }
    }
    showCurrentRow(frame);
    scrollToCurrentRow(frame);
    frame.markChanged();
    // The error text decides the result too, so callers must pass it in empty; an unknown column
    // gives false although the rows are shown.
    return read && error.empty();
}

// Loads a field of its own: the first row that passes its filter.
bool loadField(const std::filesystem::path& directory, Object& field, std::string& error) {
    const FieldBinding& binding = field.field.binding;
    field.field.lockedRowId.reset();
    field.field.rowId.reset();
    // Blanked before the file is opened, so each early return below leaves an empty field without
    // a rowid.
    showValue(field, blank());
    OpenTable table;
    const OpenOutcome outcome = openTable(directory, binding.table, SqliteDatabase::Access::readOnly, table, error);
    if (outcome == OpenOutcome::missing) return true;
    if (outcome == OpenOutcome::failed) return false;

    const std::optional<std::size_t> valueColumn = table.columnIndex(binding.fieldName);
    if (!valueColumn) {
        error = table.fileName() + " has no column " + binding.fieldName;
        return false;
    }
    std::string sql = "SELECT rowid, " + sqlIdentifier(table.columns[*valueColumn]) + " FROM " + sqlIdentifier(table.name);
    if (binding.hasFilter()) {
        const std::optional<std::size_t> filterColumn = table.columnIndex(binding.filterField);
        if (!filterColumn) {
            error = table.fileName() + " has no column " + binding.filterField;
            return false;
        }
        sql += " WHERE " + sqlIdentifier(table.columns[*filterColumn]) + " BETWEEN ?1 AND ?2";
    }
    // Rowid order makes the choice definite when several rows pass the filter: the one with the
    // lowest rowid is shown.
    sql += " ORDER BY rowid LIMIT 1";
    SqliteStatement query = table.database.prepare(sql);
    if (!query.isValid()) {
        error = table.fileName() + ": " + table.database.lastError();
        return false;
    }
    if (binding.hasFilter()) {
        query.bind(1, binding.filterLow);
        query.bind(2, binding.filterHigh);
    }
    const SqliteStatement::Step step = query.step();
    if (step == SqliteStatement::Step::error) {
        error = table.fileName() + ": " + query.lastError();
        return false;
    }
    // Without a matching row the field stays blank and has no rowid, and a later edit adds a new
    // row.
    if (step == SqliteStatement::Step::row) {
        field.field.rowId = query.column(0).asWholeNumber();
        showValue(field, query.column(1));
    }
    return true;
}

// One edit to write: a column's new value in a row, or in a new row when the row is gone.
struct ColumnEdit {
    // Spelled as the form has it; writeRow looks up the table's own spelling.
    std::string column;
    Value value;
};

struct RowEdit {
    std::string tableName;         // as the form names the table
    // Empty when the form shows no row; writeRow then goes straight to the insert.
    std::optional<std::int64_t> rowId;
    std::vector<ColumnEdit> edits;
    // Columns a new row gets beside the edits: the filter value, so that the row shows where
    // it was typed.
    std::vector<ColumnEdit> newRowValues;
};

// Writes the edits of one row in one transaction. The row is updated where it exists and
// added otherwise (it may never have existed, or been deleted behind the form's back), so that
// a typed edit always lands in the table. Returns the rowid written.
std::optional<std::int64_t> writeRow(const std::filesystem::path& directory, const RowEdit& rowEdit, std::string& error) {
    OpenTable table;
    const OpenOutcome outcome = openTable(directory, rowEdit.tableName, SqliteDatabase::Access::readWrite, table, error);
    // Unlike loading, writing needs the file to exist: no table is created for an edit.
    if (outcome == OpenOutcome::missing) error = table.fileName() + " does not exist";
    if (outcome != OpenOutcome::opened) return std::nullopt;

    // All edited columns are resolved before the transaction begins, so one unknown name stops the
    // write before any column has changed.
    std::vector<std::pair<std::string, Value>> assignments;  // actual column names
    for (const ColumnEdit& edit : rowEdit.edits) {
        const std::optional<std::size_t> column = table.columnIndex(edit.column);
        if (!column) {
            error = table.fileName() + " has no column " + edit.column;
            return std::nullopt;
        }
        assignments.emplace_back(table.columns[*column], edit.value);
    }

    std::optional<std::int64_t> writtenRowId;
    std::string failure;
    // Returns false so that a lambda below can note its reason and give up in one statement.
    auto noteFailure = [&](const std::string& reason) {
        failure = reason;
        return false;
    };
    // True when the row was there and is updated; false when it is gone, or the update failed
    // (failure then says why).
    auto updateRow = [&]() {
        if (!rowEdit.rowId) return false;
        // The parameters are numbered in the order of the assignments, with the rowid last: two
        // edits give SET "a" = ?1, "b" = ?2 WHERE rowid = ?3.
        std::string sql = "UPDATE " + sqlIdentifier(table.name) + " SET ";
        for (std::size_t index = 0; index < assignments.size(); ++index)
            sql += (index ? ", " : "") + sqlIdentifier(assignments[index].first) + " = ?" + std::to_string(index + 1);
        sql += " WHERE rowid = ?" + std::to_string(assignments.size() + 1);
        SqliteStatement update = table.database.prepare(sql);
        if (!update.isValid()) return noteFailure(table.database.lastError());
        for (std::size_t index = 0; index < assignments.size(); ++index)
            update.bind(static_cast<int>(index + 1), assignments[index].second);
        update.bind(static_cast<int>(assignments.size() + 1), Value(*rowEdit.rowId));
        if (!update.run()) return noteFailure(update.lastError());
        // changes() counts the rows matched by the latest completed update on this connection,
        // including those that already held the new values. Zero therefore means that the row is
        // gone, and leaves failure empty so that the insert follows.
        SqliteStatement changes = table.database.prepare("SELECT changes()");
        if (changes.step() != SqliteStatement::Step::row) return noteFailure(changes.lastError());
        if (changes.column(0).asWholeNumber().value_or(0) == 0) return false;
        writtenRowId = rowEdit.rowId;
        return true;
    };
    auto insertRow = [&]() {
        std::vector<std::pair<std::string, Value>> values = assignments;
        for (const ColumnEdit& extra : rowEdit.newRowValues) {
            const std::optional<std::size_t> column = table.columnIndex(extra.column);
            // A value typed into the filter column takes precedence over the filter value, and no
            // column is named twice in the INSERT. An extra column the table does not have is left
            // out without an error.
            const bool alreadySet = std::any_of(values.begin(), values.end(), [&](const auto& value) {
                return column && sameName(value.first, table.columns[*column]);
            });
            if (column && !alreadySet) values.emplace_back(table.columns[*column], extra.value);
        }
        std::string names;
        std::string parameters;
        for (std::size_t index = 0; index < values.size(); ++index) {
            names += (index ? ", " : "") + sqlIdentifier(values[index].first);
            parameters += (index ? ", ?" : "?") + std::to_string(index + 1);
        }
        SqliteStatement insert = table.database.prepare("INSERT INTO " + sqlIdentifier(table.name) + " (" + names + ") VALUES (" + parameters + ")");
        if (!insert.isValid()) return noteFailure(table.database.lastError());
        for (std::size_t index = 0; index < values.size(); ++index) insert.bind(static_cast<int>(index + 1), values[index].second);
        if (!insert.run()) return noteFailure(insert.lastError());
        // Asked on the same connection as the insert, because SQLite keeps the last rowid for each
        // connection.
        SqliteStatement lastRow = table.database.prepare("SELECT last_insert_rowid()");
        if (lastRow.step() != SqliteStatement::Step::row) return noteFailure(lastRow.lastError());
        writtenRowId = lastRow.column(0).asWholeNumber();
        return true;
    };

    const bool committed = table.database.transaction([&]() {
        if (updateRow()) return true;
        // The insert runs only when the update found no row. After a failed update the row may
        // still exist, and an insert would add a second one.
        return failure.empty() && insertRow();
    });
    if (!committed) {
        // An empty failure means that neither statement gave a reason, so the database's own last
        // error is reported.
        error = "Cannot save the edit in " + table.fileName() + ": " + (failure.empty() ? table.database.lastError() : failure);
        return std::nullopt;
    }
    return writtenRowId;
}

// Unlike showValue, this keeps text, cursor and marker as they are, so saving does not disturb
// someone who is typing.
void markWritten(Object& field) {
    field.field.modified = false;
    field.markChanged();
}

// Writes the edited template fields of a frame's current row.
bool writeFrameEdits(const std::filesystem::path& directory, Object& frame, std::string& error) {
    TableFrameData& data = frame.tableFrame;
    std::vector<Object*> edited;
    for (Object* field : templateFields(frame))
        if (field->field.modified) edited.push_back(field);
    // Without edits the table file is not even opened, which lets callers run this before every
    // move or reload.
    if (edited.empty()) return true;

    RowEdit rowEdit;
    rowEdit.tableName = data.table;
    const bool hasRow = data.currentRow >= 0 && data.currentRow < static_cast<std::int32_t>(data.rows.size());
    if (hasRow) rowEdit.rowId = data.rows[static_cast<std::size_t>(data.currentRow)].rowId;
    for (Object* field : edited) rowEdit.edits.push_back({field->field.binding.fieldName, field->field.value});
    // The low bound lies within the filter's range, so with a filter from 10 to 20 the new row
    // gets 10 and still appears after the reload, unless another value was typed into that column.
    if (data.filter.hasFilter()) rowEdit.newRowValues.push_back({data.filter.filterField, data.filter.filterLow});

    const std::optional<std::int64_t> written = writeRow(directory, rowEdit, error);
    if (!written) return false;
    for (Object* field : edited) markWritten(*field);
    // The row was updated in place, so it is enough to bring the cached values up to date.
    // cellValue reads them as soon as another row is current.
    if (hasRow && *written == *rowEdit.rowId) {
        TableRow& row = data.rows[static_cast<std::size_t>(data.currentRow)];
        for (Object* field : edited) {
            const std::optional<std::size_t> column = frameColumn(frame, field->field.binding.fieldName);
            if (column && *column < row.values.size()) row.values[*column] = field->field.value;
        }
        return true;
    }
    // A new row: show the table as it now stands, with the new row current.
    TableRow placeholder;
    // The placeholder only carries the new rowid into loadFrame, which notes it and then replaces
    // all rows. If the filter hides the new row, the position decides: with 3 old rows the
    // placeholder has index 3, and a reload that again gives 3 rows ends on row 2.
    placeholder.rowId = *written;
    data.rows.push_back(placeholder);
    data.currentRow = static_cast<std::int32_t>(data.rows.size()) - 1;
    return loadFrame(directory, frame, error);
}

bool writeFieldEdit(const std::filesystem::path& directory, Object& field, std::string& error) {
    if (!field.field.modified) return true;
    const FieldBinding& binding = field.field.binding;
    RowEdit rowEdit;
    rowEdit.tableName = binding.table;
    rowEdit.rowId = field.field.rowId;
    rowEdit.edits.push_back({binding.fieldName, field.field.value});
    if (binding.hasFilter()) rowEdit.newRowValues.push_back({binding.filterField, binding.filterLow});
    const std::optional<std::int64_t> written = writeRow(directory, rowEdit, error);
    if (!written) return false;
    // A lock noted for the former row does not carry over to a newly added one.
    if (field.field.rowId != written) field.field.lockedRowId.reset();
    field.field.rowId = written;
    markWritten(field);
    return true;
}

bool moveFrameTo(const std::filesystem::path& directory, Object& frame, std::int32_t row, std::string& error) {
    TableFrameData& data = frame.tableFrame;
    if (data.rows.empty()) return true;
    // Moves past either end stop there: with 5 rows and row 4 current, a request for row 5 becomes
    // 4 again and returns without writing.
    row = std::clamp(row, 0, static_cast<std::int32_t>(data.rows.size()) - 1);
    if (row == data.currentRow) return true;
    // Written before the move, since showCurrentRow replaces the typed text and clears the
    // modified flags. If writing fails, the row stays current and keeps its edits.
    if (!writeFrameEdits(directory, frame, error)) return false;
    // Writing may have added a row and reloaded the frame, so the target is limited again to the
    // rows now there; with none left it becomes -1.
    data.currentRow = std::min(row, static_cast<std::int32_t>(data.rows.size()) - 1);
    showCurrentRow(frame);
    scrollToCurrentRow(frame);
    frame.markChanged();
    return true;
}

}  // namespace

TableBinding::TableBinding(std::filesystem::path workingDirectory) : workingDirectory_(std::move(workingDirectory)) {}

// Goes on after a fault, so one bad binding does not keep the other objects from loading; the
// faults are joined in error.
bool TableBinding::bindForm(Object& form, std::string& error) {
    error.clear();
    for (Object* object : objectsUnder(form)) {
        std::string fault;
        if (isTableFrame(*object)) {
            for (Object* field : templateFields(*object)) {
                // Template fields take over the frame's table, whatever table their own binding
                // named. They stay closed to editing until edit() is called.
                field->field.binding.table = object->tableFrame.table;
                field->field.editing = false;
            }
            // Makes loadFrame ignore rows from an earlier binding and start on the first row.
            object->tableFrame.currentRow = -1;
            loadFrame(workingDirectory_, *object, fault);
        } else if (object->is(classes::field) && frameOf(*object) == nullptr) {
            // Fields outside a frame can be edited at once, even those bound to no table.
            object->field.editing = true;
            if (!object->field.binding.isBound()) continue;
            if (object->field.binding.table.empty())
                fault = object->name + " names a column but no table";
            else
                loadField(workingDirectory_, *object, fault);
        }
        appendError(error, fault);
    }
    return error.empty();
}

bool TableBinding::refresh(Object& form, std::string_view table, std::string& error) {
    error.clear();
    for (Object* object : objectsUnder(form)) {
        std::string fault;
        if (isTableFrame(*object) && sameTableFile(workingDirectory_, object->tableFrame.table, table)) {
            // Edits are written first because loading would discard them. If that fails, the
            // reload is skipped and the typed text stays in place.
            if (writeFrameEdits(workingDirectory_, *object, fault)) loadFrame(workingDirectory_, *object, fault);
        } else if (isStandaloneBoundField(*object) && sameTableFile(workingDirectory_, object->field.binding.table, table)) {
            if (writeFieldEdit(workingDirectory_, *object, fault)) loadField(workingDirectory_, *object, fault);
        }
        appendError(error, fault);
    }
    return error.empty();
}

bool TableBinding::moveRow(Object& frame, std::int32_t delta, std::string& error) {
    error.clear();
    if (!isTableFrame(frame)) return false;
    // delta counts from the current row, and moveFrameTo limits the sum to the existing rows.
    return moveFrameTo(workingDirectory_, frame, frame.tableFrame.currentRow + delta, error);
}

bool TableBinding::setCurrentRow(Object& frame, std::int32_t row, std::string& error) {
    error.clear();
    if (!isTableFrame(frame)) return false;
    return moveFrameTo(workingDirectory_, frame, row, error);
}

bool TableBinding::empty(Object& frame, std::string& error) {
    error.clear();
    if (!isTableFrame(frame)) return false;
    TableFrameData& data = frame.tableFrame;
    OpenTable table;
    const OpenOutcome outcome = openTable(workingDirectory_, data.table, SqliteDatabase::Access::readWrite, table, error);
    // A missing file counts as an empty table already, so only a failed open stops here.
    if (outcome == OpenOutcome::failed) return false;
    if (outcome == OpenOutcome::opened) {
        // The frame's filter plays no part: rows it hides are deleted as well.
        const bool deleted = table.database.transaction(
            [&]() { return table.database.execute("DELETE FROM " + sqlIdentifier(table.name)); });
        if (!deleted) {
            error = "Cannot empty " + table.fileName() + ": " + table.database.lastError();
            return false;
        }
    }
    // Emptying is the user's wish for the whole table: edits of the rows it held go with them.
    data.rows.clear();
    data.currentRow = -1;
    showCurrentRow(frame);
    scrollToCurrentRow(frame);
    frame.markChanged();
    return true;
}

bool TableBinding::setFilter(Object& field, const Value& low, const Value& high, std::string& error) {
    error.clear();
    if (!field.is(classes::field) || !field.field.binding.isBound()) {
        error = field.name + " is not bound to a table";
        return false;
    }
    if (Object* frame = frameOf(field)) {
        // Written while the old bounds still hold, because a row added by this write takes the old
        // low bound as its filter value.
        if (!writeFrameEdits(workingDirectory_, *frame, error)) return false;
        FieldBinding& filter = frame->tableFrame.filter;
        // A frame without a filter field takes the one named by this field's binding and keeps it
        // for later calls. A filter field the frame already has is not replaced.
        if (!filter.hasFilter()) filter.filterField = field.field.binding.filterField;
        if (!filter.hasFilter()) {
            error = field.name + " has no filter field";
            return false;
        }
        filter.filterLow = low;
        filter.filterHigh = high;
        // The filtered rows are shown from the first one; the former current row is not looked
        // for.
        frame->tableFrame.currentRow = -1;
        return loadFrame(workingDirectory_, *frame, error);
    }
    FieldBinding& binding = field.field.binding;
    if (!binding.hasFilter()) {
        error = field.name + " has no filter field";
        return false;
    }
    // As for a frame, a pending edit belongs to the old bounds and must be saved before they
    // change.
    if (!writeFieldEdit(workingDirectory_, field, error)) return false;
    binding.filterLow = low;
    binding.filterHigh = high;
    return loadField(workingDirectory_, field, error);
}

// For a template field this writes all edited fields of the current row together, in one
// transaction. A field bound to no table has nothing to save, which counts as success.
bool TableBinding::writeEdit(Object& field, std::string& error) {
    error.clear();
    if (!field.is(classes::field) || !field.field.binding.isBound()) return true;
    if (Object* frame = frameOf(field)) return writeFrameEdits(workingDirectory_, *frame, error);
    return writeFieldEdit(workingDirectory_, field, error);
}

// Template fields are covered by their frame, so each row is written once. A failed write does not
// stop the others, and its fields remain modified.
bool TableBinding::writeEdits(Object& form, std::string& error) {
    error.clear();
    for (Object* object : objectsUnder(form)) {
        std::string fault;
        if (isTableFrame(*object))
            writeFrameEdits(workingDirectory_, *object, fault);
        else if (isStandaloneBoundField(*object))
            writeFieldEdit(workingDirectory_, *object, fault);
        appendError(error, fault);
    }
    return error.empty();
}

// After bindForm this concerns the template fields, since fields outside a frame can be edited
// already.
void TableBinding::edit(Object& form) {
    for (Object* object : objectsUnder(form)) {
        if (object->is(classes::field) && object->field.binding.isBound() && !object->field.editing) {
            object->field.editing = true;
            object->markChanged();
        }
    }
}

// Only notes the rowid in the field; nothing is locked in SQLite. showCurrentRow and loadField
// drop the note again. A field without a row keeps what it had.
void TableBinding::lockRow(Object& field) {
    if (field.field.rowId) field.field.lockedRowId = field.field.rowId;
}

Value TableBinding::cellValue(const Object& frame, std::int32_t row, const Object& templateField) {
    const TableFrameData& data = frame.tableFrame;
    if (row < 0 || row >= static_cast<std::int32_t>(data.rows.size())) return blank();
    if (!templateField.isWithin(frame)) return blank();
    // The current row's value comes from the field itself, so text that is typed but not yet saved
    // shows in its cell.
    if (row == data.currentRow) return templateField.field.value;
    const std::optional<std::size_t> column = frameColumn(frame, templateField.field.binding.fieldName);
    const TableRow& values = data.rows[static_cast<std::size_t>(row)];
    if (!column || *column >= values.values.size()) return blank();
    return values.values[*column];
}

// Looks only at the frame's direct children and takes the first record. The frame keeps ownership
// of the object returned.
Object* TableBinding::rowTemplate(const Object& frame) {
    for (const std::shared_ptr<Object>& child : frame.children)
        if (child->is(classes::record)) return child.get();
    return nullptr;
}

std::int32_t TableBinding::visibleRowCount(const Object& frame) {
    const Object* record = rowTemplate(frame);
    // Also keeps the division below from dividing by zero.
    if (record == nullptr || record->rect.height <= 0) return 1;
    // Only whole rows count: a frame of height 100 with a record at y 10 and height 20 shows 90 /
    // 20 = 4 rows. The minimum of 1 keeps scrollToCurrentRow from setting topRow beyond the
    // current row.
    return std::max(1, (frame.rect.height - std::max(0, record->rect.y)) / record->rect.height);
}

}  // namespace host
