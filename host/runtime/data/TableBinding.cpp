#include "host/runtime/data/TableBinding.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "host/api/Text.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/objects/TableFrameObject.h"
#include "host/runtime/text/ValidText.h"
#include "host/services/TableStore.h"
#include "host/services/WorkingFiles.h"

namespace host {

namespace {

bool sameName(std::string_view left, std::string_view right) { return lower(left) == lower(right); }

void appendError(std::string& error, const std::string& fault) {
    if (fault.empty()) return;
    if (!error.empty()) error += "; ";
    error += fault;
}

bool sameTableFile(const std::filesystem::path& directory, std::string_view left, std::string_view right) {
    const auto leftFile = tableFileFor(directory, left);
    const auto rightFile = tableFileFor(directory, right);
    return leftFile && rightFile && sameName(leftFile->filename().string(), rightFile->filename().string());
}

void collectObjects(Object& object, std::vector<Object*>& into) {
    into.push_back(&object);
    for (const std::shared_ptr<Object>& child : object.children()) collectObjects(*child, into);
}

std::vector<Object*> objectsUnder(Object& root) {
    std::vector<Object*> objects;
    collectObjects(root, objects);
    return objects;
}

// The table frame a field belongs to as part of its row template; nullptr for a field of its own.
TableFrameObject* frameOf(Object& field) {
    for (Object* container = field.parent(); container != nullptr; container = container->parent())
        if (auto* frame = container->as<TableFrameObject>()) return frame;
    return nullptr;
}

// The object as a bound field of its own (outside every table frame); nullptr for any other.
FieldObject* standaloneBoundField(Object& object) {
    FieldObject* field = object.as<FieldObject>();
    return field != nullptr && field->tableState.binding.isBound() && frameOf(*field) == nullptr ? field : nullptr;
}

// The object as a bound field; nullptr for any other.
FieldObject* boundField(Object& object) {
    FieldObject* field = object.as<FieldObject>();
    return field != nullptr && field->tableState.binding.isBound() ? field : nullptr;
}

// The bound fields of a frame's row template.
std::vector<FieldObject*> templateFields(TableFrameObject& frame) {
    std::vector<FieldObject*> fields;
    for (Object* object : objectsUnder(frame))
        if (FieldObject* field = boundField(*object)) fields.push_back(field);
    return fields;
}

void showValue(FieldObject& field, const Value& value) {
    field.tableState.modified = false;
    field.setFirstLine(0);
    field.setCursorPosition(0);
    field.setMarkerPosition(0);
    field.showValue(value);
}

std::optional<std::size_t> frameColumn(const TableFrameObject& frame, std::string_view column) {
    const std::vector<std::string>& columns = frame.tableFrame().columns;
    for (std::size_t index = 0; index < columns.size(); ++index)
        if (sameName(columns[index], column)) return index;
    return std::nullopt;
}

// The template fields show the frame's current row.
void showCurrentRow(TableFrameObject& frame) {
    const TableFrameData& data = frame.tableFrame();
    const bool hasRow = data.currentRow >= 0 && data.currentRow < static_cast<std::int32_t>(data.rows.size());
    for (FieldObject* field : templateFields(frame)) {
        field->tableState.lockedRowId.reset();
        field->tableState.rowId.reset();
        const std::optional<std::size_t> column = frameColumn(frame, field->tableState.binding.fieldName);
        if (!hasRow || !column) {
            showValue(*field, blank());
            continue;
        }
        const TableRow& row = data.rows[static_cast<std::size_t>(data.currentRow)];
        field->tableState.rowId = row.rowId;
        showValue(*field, *column < row.values.size() ? row.values[*column] : blank());
    }
}

// Keeps the current row among the rows shown.
void scrollToCurrentRow(TableFrameObject& frame) {
    const TableFrameData& data = frame.tableFrame();
    const std::int32_t visible = TableBinding::visibleRowCount(frame);
    if (data.currentRow < 0) {
        frame.setTopRow(0);
        return;
    }
    if (data.currentRow < data.topRow) frame.setTopRow(data.currentRow);
    if (data.currentRow >= data.topRow + visible) frame.setTopRow(data.currentRow - visible + 1);
}

std::string fileNameOf(std::string_view table) { return std::filesystem::path(table).filename().string(); }

// Reads the rows of a frame's table, filter applied, in row order.
bool readFrameRows(TableStore& store, TableFrameObject& frame, std::string& error) {
    const TableFrameSource& source = frame.source;
    StoredTable table;
    const TableLookup lookup = store.find(source.table, table, error);
    frame.setRows({});
    if (lookup == TableLookup::missing) {
        frame.setColumns({});
        return true;
    }
    if (lookup == TableLookup::failed) return false;
    frame.setColumns(table.columns);

    std::optional<RowRange> range;
    if (source.filter.hasFilter()) {
        const std::optional<std::size_t> filterColumn = table.columnIndex(source.filter.filterField);
        if (!filterColumn) {
            error = table.label + " has no column " + source.filter.filterField;
            return false;
        }
        range = RowRange{table.columns[*filterColumn], source.filter.filterLow, source.filter.filterHigh};
    }
    std::vector<StoredRow> stored;
    if (!store.readRows(table, table.columns, range, 0, stored, error)) return false;
    std::vector<TableRow> rows;
    rows.reserve(stored.size());
    for (StoredRow& row : stored) rows.push_back(TableRow{row.rowId, std::move(row.values)});
    frame.setRows(std::move(rows));
    return true;
}

// Loads a frame, keeping its current row by rowid where the row still exists.
bool loadFrame(TableStore& store, TableFrameObject& frame, std::string& error) {
    const TableFrameData& data = frame.tableFrame();
    std::optional<std::int64_t> currentRowId;
    if (data.currentRow >= 0 && data.currentRow < static_cast<std::int32_t>(data.rows.size()))
        currentRowId = data.rows[static_cast<std::size_t>(data.currentRow)].rowId;
    const std::int32_t previousIndex = data.currentRow;

    const bool read = readFrameRows(store, frame, error);
    const auto rowCount = static_cast<std::int32_t>(data.rows.size());
    std::int32_t current = rowCount == 0 ? -1 : std::clamp(previousIndex, 0, rowCount - 1);
    if (currentRowId) {
        for (std::int32_t index = 0; index < rowCount; ++index)
            if (data.rows[static_cast<std::size_t>(index)].rowId == *currentRowId) current = index;
    }
    frame.setCurrentRow(current);
    for (FieldObject* field : templateFields(frame)) {
        if (read && !data.columns.empty() && !frameColumn(frame, field->tableState.binding.fieldName))
            appendError(error, fileNameOf(frame.source.table) + " has no column " + field->tableState.binding.fieldName);
    }
    showCurrentRow(frame);
    scrollToCurrentRow(frame);
    frame.markChanged();
    return read && error.empty();
}

// ---- locks of fields of their own -----------------------------------------------------------
//
// A field that has locked its row (the action dataLockRecord) goes on locking the row it shows
// as it moves from row to row, and lets go of the row it leaves: the row a person edits is
// theirs while they edit it. A row another person holds is shown but takes no typing.

// table: the field's table when the caller has just found it, so that it is not found again.
void releaseLock(TableStore& store, FieldObject& field, const StoredTable* table = nullptr) {
    const std::optional<std::int64_t> locked = std::exchange(field.tableState.lockedRowId, std::nullopt);
    if (!locked) return;
    if (table != nullptr) {
        store.unlockRow(*table, *locked);
        return;
    }
    StoredTable found;
    std::string ignored;
    if (store.find(field.tableState.binding.table, found, ignored) == TableLookup::found) store.unlockRow(found, *locked);
}

// Locks the row the field shows when the field locks its rows; false, with the status line's
// words in error, when another person holds it. table as for releaseLock.
bool lockShownRow(TableStore& store, FieldObject& field, std::string& error, const StoredTable* table = nullptr) {
    FieldTableState& data = field.tableState;
    if (data.rowId && data.lockedRowId == data.rowId) return true;
    releaseLock(store, field, table);
    if (!data.locksRows || !data.rowId) {
        field.setLockedByAnother(false);
        return true;
    }
    StoredTable found;
    if (table == nullptr && store.find(data.binding.table, found, error) != TableLookup::found) {
        field.setLockedByAnother(false);
        return false;
    }
    if (table == nullptr) table = &found;
    bool heldByAnother = false;
    switch (store.lockRow(*table, *data.rowId, error)) {
        case RowLock::held: data.lockedRowId = data.rowId; break;
        case RowLock::heldByAnother:
            heldByAnother = true;
            error = std::string(recordLockedMessage);
            break;
        case RowLock::failed: break;
    }
    field.setLockedByAnother(heldByAnother);
    return data.lockedRowId.has_value();
}

// Loads a field of its own: the first row that passes its filter. The field is shown once, with
// that row's value or blank (no such row, no table, or a fault).
bool loadField(TableStore& store, FieldObject& field, std::string& error) {
    const FieldBinding& binding = field.tableState.binding;
    field.tableState.rowId.reset();
    auto lockWhatIsShown = [&](const StoredTable* table) {
        std::string lockError;
        const bool locked = lockShownRow(store, field, lockError, table);
        if (!locked && error.empty()) error = lockError;
        return locked || lockError.empty();
    };
    auto showBlank = [&] { showValue(field, blank()); };
    StoredTable table;
    const TableLookup lookup = store.find(binding.table, table, error);
    if (lookup != TableLookup::found) showBlank();
    if (lookup == TableLookup::missing) return lockWhatIsShown(nullptr);
    if (lookup == TableLookup::failed) return false;

    const std::optional<std::size_t> valueColumn = table.columnIndex(binding.fieldName);
    if (!valueColumn) {
        showBlank();
        error = table.label + " has no column " + binding.fieldName;
        return false;
    }
    std::optional<RowRange> range;
    if (binding.hasFilter()) {
        const std::optional<std::size_t> filterColumn = table.columnIndex(binding.filterField);
        if (!filterColumn) {
            showBlank();
            error = table.label + " has no column " + binding.filterField;
            return false;
        }
        range = RowRange{table.columns[*filterColumn], binding.filterLow, binding.filterHigh};
    }
    std::vector<StoredRow> rows;
    if (!store.readRows(table, {table.columns[*valueColumn]}, range, 1, rows, error)) {
        showBlank();
        return false;
    }
    if (rows.empty()) {
        showBlank();
    } else {
        field.tableState.rowId = rows.front().rowId;
        showValue(field, rows.front().values.empty() ? blank() : std::move(rows.front().values.front()));
    }
    return lockWhatIsShown(&table);
}

// Shows the row a field has just taken from another person as it is stored now, the cursor
// and the scroll where they were as far as the text still reaches.
bool showTakenRow(TableStore& store, FieldObject& field, std::string& error) {
    const std::int32_t cursor = field.cursorPosition();
    const std::int32_t marker = field.markerPosition();
    const std::int32_t firstLine = field.field().firstLine;
    if (!loadField(store, field, error)) return false;
    // At a character start of the text as it is now.
    auto within = [&field](std::int32_t offset) {
        auto at = static_cast<std::size_t>(std::clamp(offset, 0, static_cast<std::int32_t>(field.text().size())));
        while (at > 0 && at < field.text().size() && (static_cast<unsigned char>(field.text()[at]) & 0xC0) == 0x80) --at;
        return static_cast<std::int32_t>(at);
    };
    field.setCursorPosition(within(cursor));
    field.setMarkerPosition(within(marker));
    field.setFirstLine(firstLine);
    field.setCursorToReveal(true);
    field.markChanged();
    return true;
}

// One edit to write: a column's new value in a row, or in a new row when the row is gone.
struct ColumnEdit {
    std::string column;
    Value value;
};

struct RowEdit {
    std::string tableName;  // as the form names the table
    std::optional<std::int64_t> rowId;
    std::vector<ColumnEdit> edits;
    // Columns a new row gets beside the edits: the filter value, so that the row shows where
    // it was typed.
    std::vector<ColumnEdit> newRowValues;
};

// Writes the edits of one row in one transaction. The row is updated where it exists and
// added otherwise (it may never have existed, or been deleted behind the form's back), so that
// a typed edit always lands in the table. Returns the row id written.
std::optional<std::int64_t> writeRow(TableStore& store, const RowEdit& rowEdit, std::string& error) {
    StoredTable table;
    const TableLookup lookup = store.find(rowEdit.tableName, table, error);
    if (lookup == TableLookup::missing) error = fileNameOf(rowEdit.tableName) + " does not exist";
    if (lookup != TableLookup::found) return std::nullopt;

    ColumnValues assignments;
    for (const ColumnEdit& edit : rowEdit.edits) {
        const std::optional<std::size_t> column = table.columnIndex(edit.column);
        if (!column) {
            error = table.label + " has no column " + edit.column;
            return std::nullopt;
        }
        assignments.emplace_back(table.columns[*column], edit.value);
    }
    ColumnValues newRowValues;
    for (const ColumnEdit& extra : rowEdit.newRowValues)
        if (const std::optional<std::size_t> column = table.columnIndex(extra.column))
            newRowValues.emplace_back(table.columns[*column], extra.value);
    return store.writeRow(table, rowEdit.rowId, assignments, newRowValues, error);
}

void markWritten(FieldObject& field) {
    field.tableState.modified = false;
    field.markChanged();
}

// Writes the edited template fields of a frame's current row.
bool writeFrameEdits(TableStore& store, TableFrameObject& frame, std::string& error) {
    const TableFrameData& data = frame.tableFrame();
    std::vector<FieldObject*> edited;
    for (FieldObject* field : templateFields(frame))
        if (field->tableState.modified) edited.push_back(field);
    if (edited.empty()) return true;

    RowEdit rowEdit;
    rowEdit.tableName = frame.source.table;
    const bool hasRow = data.currentRow >= 0 && data.currentRow < static_cast<std::int32_t>(data.rows.size());
    if (hasRow) rowEdit.rowId = data.rows[static_cast<std::size_t>(data.currentRow)].rowId;
    for (FieldObject* field : edited) rowEdit.edits.push_back({field->tableState.binding.fieldName, field->value()});
    const FieldBinding& filter = frame.source.filter;
    if (filter.hasFilter()) rowEdit.newRowValues.push_back({filter.filterField, filter.filterLow});

    const std::optional<std::int64_t> written = writeRow(store, rowEdit, error);
    if (!written) return false;
    for (FieldObject* field : edited) markWritten(*field);
    if (hasRow && *written == *rowEdit.rowId) {
        const auto current = static_cast<std::size_t>(data.currentRow);
        for (FieldObject* field : edited) {
            const std::optional<std::size_t> column = frameColumn(frame, field->tableState.binding.fieldName);
            if (column && *column < data.rows[current].values.size()) frame.setRowValue(current, *column, field->value());
        }
        return true;
    }
    // A new row: show the table as it now stands, with the new row current.
    TableRow placeholder;
    placeholder.rowId = *written;
    frame.appendRow(placeholder);
    frame.setCurrentRow(static_cast<std::int32_t>(data.rows.size()) - 1);
    return loadFrame(store, frame, error);
}

// A write that failed keeps its edit in the field (still modified) for the next try; nothing
// else holds it. A journal of typed words would take the edit here.
// Whether the field still holds the row it edits. A lock goes with a lost connection; when
// another person took the row meanwhile, the edit waits until they let go of it.
bool stillHoldsItsRow(TableStore& store, FieldObject& field, std::string& error) {
    const FieldTableState& data = field.tableState;
    if (!data.lockedRowId) return true;
    StoredTable table;
    if (store.find(data.binding.table, table, error) != TableLookup::found) return true;  // the write says why
    switch (store.holdsRow(table, *data.lockedRowId, error)) {
        case RowLock::held: return true;
        case RowLock::heldByAnother:
            error = "Cannot save the edit in " + table.label + ": " + std::string(recordLockedMessage);
            return false;
        case RowLock::failed: return false;
    }
    return false;
}

bool writeFieldEdit(TableStore& store, FieldObject& field, std::string& error) {
    if (!field.tableState.modified) return true;
    if (!stillHoldsItsRow(store, field, error)) return false;
    const FieldBinding& binding = field.tableState.binding;
    RowEdit rowEdit;
    rowEdit.tableName = binding.table;
    rowEdit.rowId = field.tableState.rowId;
    rowEdit.edits.push_back({binding.fieldName, field.value()});
    if (binding.hasFilter()) rowEdit.newRowValues.push_back({binding.filterField, binding.filterLow});
    const std::optional<std::int64_t> written = writeRow(store, rowEdit, error);
    if (!written) return false;
    field.tableState.rowId = written;
    markWritten(field);
    // A row the edit made is the row the field now edits: it locks it as it locks every row.
    std::string lockError;
    lockShownRow(store, field, lockError);
    return true;
}

bool moveFrameTo(TableStore& store, TableFrameObject& frame, std::int32_t row, std::string& error) {
    const TableFrameData& data = frame.tableFrame();
    if (data.rows.empty()) return true;
    row = std::clamp(row, 0, static_cast<std::int32_t>(data.rows.size()) - 1);
    if (row == data.currentRow) return true;
    if (!writeFrameEdits(store, frame, error)) return false;
    frame.setCurrentRow(std::min(row, static_cast<std::int32_t>(data.rows.size()) - 1));
    showCurrentRow(frame);
    scrollToCurrentRow(frame);
    frame.markChanged();
    return true;
}

}  // namespace

TableBinding::TableBinding(std::filesystem::path workingDirectory)
    : TableBinding(workingDirectory, makeSqliteTableStore(workingDirectory)) {}

TableBinding::TableBinding(std::filesystem::path workingDirectory, std::shared_ptr<TableStore> store)
    : workingDirectory_(std::move(workingDirectory)), store_(std::move(store)) {}

TableBinding::~TableBinding() = default;

bool TableBinding::bindForm(Object& form, std::string& error) {
    error.clear();
    for (Object* object : objectsUnder(form)) {
        std::string fault;
        if (auto* frame = object->as<TableFrameObject>()) {
            for (FieldObject* field : templateFields(*frame)) {
                field->tableState.binding.table = frame->source.table;
                field->setEditing(false);
            }
            frame->setCurrentRow(-1);
            loadFrame(*store_, *frame, fault);
        } else if (auto* field = object->as<FieldObject>(); field != nullptr && frameOf(*field) == nullptr) {
            field->setEditing(true);
            if (!field->tableState.binding.isBound()) continue;
            if (field->tableState.binding.table.empty())
                fault = field->name() + " names a column but no table";
            else
                loadField(*store_, *field, fault);
        }
        appendError(error, fault);
    }
    return error.empty();
}

bool TableBinding::refresh(Object& form, std::string_view table, std::string& error) {
    error.clear();
    for (Object* object : objectsUnder(form)) {
        std::string fault;
        auto* frame = object->as<TableFrameObject>();
        FieldObject* field = standaloneBoundField(*object);
        if (frame != nullptr && sameTableFile(workingDirectory_, frame->source.table, table)) {
            if (writeFrameEdits(*store_, *frame, fault)) loadFrame(*store_, *frame, fault);
        } else if (field != nullptr && sameTableFile(workingDirectory_, field->tableState.binding.table, table)) {
            if (writeOrKeep(*field, fault)) loadField(*store_, *field, fault);
        }
        appendError(error, fault);
    }
    return error.empty();
}

bool TableBinding::moveRow(Object& object, std::int32_t delta, std::string& error) {
    error.clear();
    auto* frame = object.as<TableFrameObject>();
    if (frame == nullptr) return false;
    return moveFrameTo(*store_, *frame, frame->tableFrame().currentRow + delta, error);
}

bool TableBinding::setCurrentRow(Object& object, std::int32_t row, std::string& error) {
    error.clear();
    auto* frame = object.as<TableFrameObject>();
    if (frame == nullptr) return false;
    return moveFrameTo(*store_, *frame, row, error);
}

bool TableBinding::empty(Object& object, std::string& error) {
    error.clear();
    auto* shown = object.as<TableFrameObject>();
    if (shown == nullptr) return false;
    TableFrameObject& frame = *shown;
    StoredTable table;
    const TableLookup lookup = store_->find(frame.source.table, table, error);
    if (lookup == TableLookup::failed) return false;
    if (lookup == TableLookup::found && !store_->deleteRows(table, error)) return false;
    // Emptying is the user's wish for the whole table: edits of the rows it held go with them.
    frame.setRows({});
    frame.setCurrentRow(-1);
    showCurrentRow(frame);
    scrollToCurrentRow(frame);
    frame.markChanged();
    return true;
}

bool TableBinding::setFilter(Object& object, const Value& low, const Value& high, std::string& error) {
    error.clear();
    FieldObject* bound = boundField(object);
    if (bound == nullptr) {
        error = object.name() + " is not bound to a table";
        return false;
    }
    FieldObject& field = *bound;
    if (TableFrameObject* frame = frameOf(field)) {
        if (!writeFrameEdits(*store_, *frame, error)) return false;
        FieldBinding& filter = frame->source.filter;
        if (!filter.hasFilter()) filter.filterField = field.tableState.binding.filterField;
        if (!filter.hasFilter()) {
            error = field.name() + " has no filter field";
            return false;
        }
        filter.filterLow = low;
        filter.filterHigh = high;
        frame->setCurrentRow(-1);
        return loadFrame(*store_, *frame, error);
    }
    FieldBinding& binding = field.tableState.binding;
    if (!binding.hasFilter()) {
        error = field.name() + " has no filter field";
        return false;
    }
    if (!writeOrKeep(field, error)) return false;
    binding.filterLow = low;
    binding.filterHigh = high;
    if (loadField(*store_, field, error)) return true;
    // A row another person holds is shown all the same: the move happened, the status line
    // says why the note takes no typing.
    return field.field().lockedByAnother;
}

bool TableBinding::writeEdit(Object& object, std::string& error) {
    error.clear();
    FieldObject* field = boundField(object);
    if (field == nullptr) return true;
    if (TableFrameObject* frame = frameOf(*field)) return writeFrameEdits(*store_, *frame, error);
    return writeOrKeep(*field, error);
}

bool TableBinding::writeEdits(Object& form, std::string& error) {
    error.clear();
    for (Object* object : objectsUnder(form)) {
        std::string fault;
        if (auto* frame = object->as<TableFrameObject>())
            writeFrameEdits(*store_, *frame, fault);
        else if (FieldObject* field = standaloneBoundField(*object))
            writeOrKeep(*field, fault);
        appendError(error, fault);
    }
    return error.empty();
}

bool TableBinding::writeOrKeep(FieldObject& field, std::string& error) {
    if (writeFieldEdit(*store_, field, error)) return true;
    // Kept in the field; tried again as time goes on (retryKeptEdits), as well as at the
    // field's next move. A journal of typed words would take the edit here too.
    const bool known = std::any_of(keptEdits_.begin(), keptEdits_.end(),
                                   [&](const std::weak_ptr<Object>& kept) { return kept.lock().get() == &field; });
    if (!known) keptEdits_.push_back(field.weak_from_this());
    return false;
}

bool TableBinding::retryKeptEdits(std::int64_t now, std::string& message) {
    if (keptEdits_.empty() || now < nextRetry_) return false;
    nextRetry_ = now + keptEditRetryInterval;
    bool wrote = false;
    std::string error;
    for (auto kept = keptEdits_.begin(); kept != keptEdits_.end();) {
        const std::shared_ptr<Object> object = kept->lock();
        FieldObject* field = object != nullptr ? object->as<FieldObject>() : nullptr;
        if (field == nullptr || !field->tableState.modified) {
            kept = keptEdits_.erase(kept);  // closed, or written at a move meanwhile
            continue;
        }
        if (!writeFieldEdit(*store_, *field, error)) return false;  // not back yet: all wait
        wrote = true;
        kept = keptEdits_.erase(kept);
    }
    if (wrote) message = "The edits kept while the tables could not be written are saved";
    return wrote;
}

void TableBinding::releaseLocks(Object& form) {
    for (Object* object : objectsUnder(form)) {
        FieldObject* field = standaloneBoundField(*object);
        if (field == nullptr) continue;
        field->tableState.locksRows = false;  // an edit kept for later is written without a lock
        releaseLock(*store_, *field);
    }
}

void TableBinding::edit(Object& form) {
    for (Object* object : objectsUnder(form)) {
        if (FieldObject* field = boundField(*object)) field->setEditing(true);
    }
}

bool TableBinding::lockRow(Object& object, std::string& error) {
    error.clear();
    FieldObject* bound = boundField(object);
    if (bound == nullptr) return true;
    FieldObject& field = *bound;
    if (frameOf(field) != nullptr) {
        // A table frame's row is this form's while its fields show it.
        if (field.tableState.rowId) field.tableState.lockedRowId = field.tableState.rowId;
        return true;
    }
    field.tableState.locksRows = true;
    return lockShownRow(*store_, field, error);
}

bool TableBinding::mayChange(Object& object, std::string& error) {
    error.clear();
    FieldObject* held = object.as<FieldObject>();
    if (held == nullptr || !held->field().lockedByAnother) return true;
    FieldObject& field = *held;
    // The other person may have moved on since: the row is taken when it is free.
    if (!lockShownRow(*store_, field, error)) {
        if (error.empty()) error = std::string(recordLockedMessage);
        return false;
    }
    // They may have written the row as they moved on: typing goes on from what they left, not
    // from what the field showed while they held it, which a write would put back over theirs.
    return field.tableState.modified || showTakenRow(*store_, field, error);
}

Value TableBinding::cellValue(const Object& object, std::int32_t row, const Object& templateObject) {
    const auto* frame = object.as<TableFrameObject>();
    const auto* templateField = templateObject.as<FieldObject>();
    if (frame == nullptr || templateField == nullptr) return blank();
    const TableFrameData& data = frame->tableFrame();
    if (row < 0 || row >= static_cast<std::int32_t>(data.rows.size())) return blank();
    if (!templateField->isWithin(*frame)) return blank();
    if (row == data.currentRow) return templateField->value();
    const std::optional<std::size_t> column = frameColumn(*frame, templateField->tableState.binding.fieldName);
    const TableRow& values = data.rows[static_cast<std::size_t>(row)];
    if (!column || *column >= values.values.size()) return blank();
    return values.values[*column];
}

Object* TableBinding::rowTemplate(const Object& frame) {
    for (const std::shared_ptr<Object>& child : frame.children())
        if (child->is(ObjectClass::record)) return child.get();
    return nullptr;
}

std::int32_t TableBinding::visibleRowCount(const Object& frame) {
    const Object* record = rowTemplate(frame);
    if (record == nullptr || record->rect().height <= 0) return 1;
    return std::max(1, (frame.rect().height - std::max(0, record->rect().y)) / record->rect().height);
}

}  // namespace host
