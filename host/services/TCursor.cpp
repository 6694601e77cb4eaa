// Table cursors over SQLite files of the working directory. The cursor reads: it opens its
// file read-only and never writes. The table is the file's first user table; its columns are
// the fields 1, 2, ... and its row order (rowid) is the table order.

#include "host/api/TCursor.h"

#include <vector>

#include "host/api/Host.h"
#include "host/api/Picture.h"
#include "host/services/SqliteDatabase.h"
#include "host/services/WorkingFiles.h"

namespace host {

struct TCursor::Impl {
    Host* host;
    SqliteDatabase database;
    std::string table;          // the SQL table inside the file
    std::string firstColumn;    // the field qLocate searches
    // What a SELECT reads: every column, a BLOB too large to be a picture read as blank before
    // its bytes are read.
    std::string selected;
    std::vector<Value> record;  // the current record; empty when there is none
    // Counts openings and closings, so that a scan notices when its visit re-opened or closed
    // the cursor and stops instead of reading on from a statement of another file.
    unsigned generation = 0;
    std::string error;

    // The columns in order, read from the row that statement stands on.
    void takeRecord(const SqliteStatement& statement) {
        record.clear();
        for (int column = 0; column < statement.columnCount(); ++column) record.push_back(statement.column(column));
    }

    // Tables made WITHOUT ROWID have no rowid; their own order (their key's) is the table order.
    SqliteStatement prepareInTableOrder(const std::string& select, const std::string& suffix = {}) {
        SqliteStatement statement = database.prepare(select + " ORDER BY rowid" + suffix);
        if (!statement.isValid()) statement = database.prepare(select + suffix);
        return statement;
    }
};

TCursor::TCursor(Host& host) : impl_(std::make_unique<Impl>()) { impl_->host = &host; }

TCursor::~TCursor() = default;

bool TCursor::open(std::string_view table) {
    close();
    Impl& cursor = *impl_;
    const std::string name(table);
    if (!isPlainFileName(name)) {
        cursor.error = "refused table name \"" + name + "\": a table is a file of the working directory";
        return false;
    }
    const auto file = findWorkingFile(cursor.host->workingDirectory(), name);
    if (!file) {
        cursor.error = "no table " + name + " in " + cursor.host->workingDirectory().string();
        return false;
    }
    return openTableFile(*file, name);
}

bool TCursor::openFile(const std::filesystem::path& file) {
    close();
    return openTableFile(file, file.string());
}

bool TCursor::openTableFile(const std::filesystem::path& file, const std::string& name) {
    Impl& cursor = *impl_;
    if (!cursor.database.open(file, SqliteDatabase::Access::readOnly)) {
        cursor.error = name + " is no table: " + cursor.database.lastError();
        return false;
    }
    const auto sqlTable = cursor.database.firstTable();
    const auto columns = sqlTable ? cursor.database.columns(*sqlTable) : std::vector<SqliteDatabase::Column>{};
    if (columns.empty()) {
        cursor.database.close();
        cursor.error = name + " holds no table";
        return false;
    }
    cursor.table = *sqlTable;
    cursor.firstColumn = columns.front().name;
    cursor.selected = "SELECT " + cursor.database.columnsUpTo(cursor.table, largestPngBytes) + " FROM ";
    ++cursor.generation;
    cursor.error.clear();

    // Like every cursor, it starts on the first record.
    SqliteStatement first = cursor.prepareInTableOrder(cursor.selected + SqliteDatabase::quoteIdentifier(cursor.table),
                                                       " LIMIT 1");
    if (first.step() == SqliteStatement::Step::row) cursor.takeRecord(first);
    return true;
}

bool TCursor::isOpen() const { return impl_->database.isOpen(); }

void TCursor::close() {
    Impl& cursor = *impl_;
    if (!cursor.database.isOpen()) return;
    cursor.database.close();
    cursor.record.clear();
    cursor.table.clear();
    cursor.firstColumn.clear();
    ++cursor.generation;
}

bool TCursor::scan(const std::function<bool(TCursor&)>& visit) {
    Impl& cursor = *impl_;
    if (!cursor.database.isOpen()) return false;
    const unsigned generation = cursor.generation;
    SqliteStatement rows = cursor.prepareInTableOrder(cursor.selected + SqliteDatabase::quoteIdentifier(cursor.table));
    if (!rows.isValid()) {
        cursor.error = cursor.database.lastError();
        return false;
    }
    for (;;) {
        const auto step = rows.step();
        if (step == SqliteStatement::Step::error) {
            cursor.error = rows.lastError();
            return false;
        }
        if (step == SqliteStatement::Step::done) return true;
        cursor.takeRecord(rows);
        if (!visit(*this) || cursor.generation != generation) return true;
    }
}

Value TCursor::operator()(int field) const {
    const auto& record = impl_->record;
    if (field < 1 || static_cast<std::size_t>(field) > record.size()) return blank();
    return record[static_cast<std::size_t>(field - 1)];
}

bool TCursor::qLocate(const Value& value) {
    Impl& cursor = *impl_;
    if (!cursor.database.isOpen() || !value.isAssigned()) return false;
    // The value is bound, never spliced into the text: whatever it holds, it is only compared.
    SqliteStatement query = cursor.prepareInTableOrder(cursor.selected + SqliteDatabase::quoteIdentifier(cursor.table) +
                                                           " WHERE " + SqliteDatabase::quoteIdentifier(cursor.firstColumn) +
                                                           " = ?1",
                                                       " LIMIT 1");
    if (!query.bind(1, value)) {
        cursor.error = query.isValid() ? query.lastError() : cursor.database.lastError();
        return false;
    }
    const auto step = query.step();
    if (step == SqliteStatement::Step::error) cursor.error = query.lastError();
    if (step != SqliteStatement::Step::row) return false;  // the cursor stays where it was
    cursor.takeRecord(query);
    return true;
}

const std::string& TCursor::lastError() const { return impl_->error; }

}  // namespace host
