#pragma once
// Table frames and fields bound to the tables of a table store (TableStore.h).
//
// A form names a table as a file of the working directory ("NOTEBOOK.DB") or bare ("file_db"),
// found without regard to letter case (tableFileFor, WorkingFiles.h); the store holds it: a
// ".db" file of the working directory by default, or a table on a team's server. What a form
// shows of its tables lives in its objects:
//
// - A table frame (TableFrameData) holds the rows of its table in rowid order, their values
//   in the table's column order, and its current row. The fields of its Record child, the row
//   template, are bound by fieldName alone; each shows its column of the current row.
// - A field outside a table frame with table and fieldName shows its column of one row: the
//   first row (in rowid order) whose filterField lies in [filterLow, filterHigh], or the first
//   row of the table when it has no filter. FieldTableState::rowId names that row; with no such row
//   the field shows an empty value, and an edit typed into it is written as a new row holding
//   the edit and the filter's low bound in filterField (so a note typed for a number that had
//   none is kept under that number).
//
// Edits: typing changes a field's value and marks it modified (FieldEditing.h). A modified
// field is written back, in one transaction, before its field moves to another row or filter
// and when the form closes (writeEdits). A write that fails leaves the edit in the field,
// keeps the field on its row and returns false with the reason for the status line: an edit
// is never dropped and a table never half-written. The edit of a field of its own that could
// not be written (a server away) is also tried again as time goes on (retryKeptEdits). An edit
// of a row whose lock went with a lost connection, and which another person took meanwhile, is
// not written over theirs: it waits until they move on.
//
// Locks: a field of its own that has locked its row (lockRow, the action dataLockRecord) locks
// every row it then shows and lets go of the row it leaves. A row another person holds is
// shown, takes no typing (FieldData::lockedByAnother) and its field says so on the status
// line; it is taken as soon as it is free and the person types again (mayChange), and shown
// as its holder left it before the typing goes in.
//
// Nothing here throws; every operation that can fail returns false with the reason in error.
//
// The binding keeps nothing of the forms beyond what lives in their objects (and which fields
// wait to be written), so one TableBinding serves every form of a host; its store keeps the
// open tables and their statements for the host's life.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/api/Value.h"

namespace host {

class FieldObject;
class Object;
class TableStore;

class TableBinding {
public:
    // The embedded store over the ".db" files of workingDirectory.
    explicit TableBinding(std::filesystem::path workingDirectory);
    TableBinding(std::filesystem::path workingDirectory, std::shared_ptr<TableStore> store);
    ~TableBinding();
    TableBinding(const TableBinding&) = delete;
    TableBinding& operator=(const TableBinding&) = delete;

    // At form opening: loads every table frame and every bound field under form (the form's
    // root). Fields start in edit mode, except those of a table frame's row template, which
    // are shown only until edit() is called. A table file that does not exist yet gives an
    // empty frame or an empty field (the file chooser makes its table at the first listing);
    // a file that is no table, or a fieldName or filterField the table lacks, is reported in
    // error (every fault, joined by "; ") while the rest of the form is still bound.
    bool bindForm(Object& form, std::string& error);

    // Reloads everything under form that shows table (named as a form or enumFileList names
    // it), after the table changed behind the form's back. Table frames keep their current
    // row where it still exists (by rowid), else the nearest one. Modified fields are written
    // first; a frame whose edit cannot be written is left as it stands.
    bool refresh(Object& form, std::string_view table, std::string& error);

    // Moves a table frame's current row by delta (-1 Up, +1 Down), clamped to the rows; the
    // row template's fields follow. Their edits are written first; when that fails the frame
    // stays on its row. True when the frame could move (also when clamped to the same row).
    bool moveRow(Object& frame, std::int32_t delta, std::string& error);
    // The same to a given row index (a click on a row).
    bool setCurrentRow(Object& frame, std::int32_t row, std::string& error);

    // Deletes every row of the frame's table in one transaction and shows none.
    bool empty(Object& frame, std::string& error);

    // Restricts a bound field to the rows whose filterField lies in [low, high] and shows the
    // first of them (an empty value when none). A pending edit is written first; when that
    // fails the field keeps its row, its filter and its edit.
    bool setFilter(Object& field, const Value& low, const Value& high, std::string& error);

    // Writes the edit of one field, or of every modified field under form (the close path).
    bool writeEdit(Object& field, std::string& error);
    bool writeEdits(Object& form, std::string& error);

    // Writes the edits that could not be written (a lost connection, a server away), at most
    // once every keptEditRetryInterval milliseconds of now. True, with a message for the status
    // line, when kept edits were written.
    bool retryKeptEdits(std::int64_t now, std::string& message);
    static constexpr std::int64_t keptEditRetryInterval = 2000;

    // Lets go of the rows the fields under form hold (the form closes).
    void releaseLocks(Object& form);

    // Puts every bound field under form into edit mode.
    static void edit(Object& form);
    // Locks the row the field shows (FieldTableState::lockedRowId), and from now on each row the
    // field shows. False, with the status line's words in error, when another person holds it.
    bool lockRow(Object& field, std::string& error);
    // Whether typing may change the field: false, with the reason in error, while another
    // person holds its row. A row taken once they let go is read again first (they may have
    // written it), unless the field holds an edit of its own.
    bool mayChange(Object& field, std::string& error);

    // What a table frame shows: the value of a row-template field in row (index into the
    // frame's rows). The current row shows the field's own value, edits included. Blank for a
    // row out of range or a field not of the frame.
    static Value cellValue(const Object& frame, std::int32_t row, const Object& templateField);
    // The frame's row template (its Record child); nullptr when it has none.
    static Object* rowTemplate(const Object& frame);
    // How many rows fit in the frame: its height below the template's top, by the template's height.
    static std::int32_t visibleRowCount(const Object& frame);

    const std::filesystem::path& workingDirectory() const { return workingDirectory_; }

    TableStore& store() { return *store_; }

private:
    // Writes the edit of a field of its own; one that cannot be written is kept for a retry.
    bool writeOrKeep(FieldObject& field, std::string& error);

    std::filesystem::path workingDirectory_;
    std::shared_ptr<TableStore> store_;
    std::vector<std::weak_ptr<Object>> keptEdits_;  // fields whose edit waits to be written
    std::int64_t nextRetry_ = 0;
};

}  // namespace host
