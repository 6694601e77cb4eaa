#include "host/services/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

namespace host {

// ---- statements ----------------------------------------------------------------------------

SqliteStatement::~SqliteStatement() {
    if (statement_) sqlite3_finalize(statement_);
}

// The source is left with null handles, so its destructor finalizes nothing and the statement
// keeps a single owner.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)),
      statement_(std::exchange(other.statement_, nullptr)),
      error_(std::move(other.error_)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        if (statement_) sqlite3_finalize(statement_);
        connection_ = std::exchange(other.connection_, nullptr);
        statement_ = std::exchange(other.statement_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

// SQLite keeps only the latest error of a connection, so this has to run right after the call that
// failed.
void SqliteStatement::noteError() {
    error_ = connection_ ? sqlite3_errmsg(connection_) : "no statement";
}

// Parameters count from 1. The order of the tests decides the storage type: a value that is both
// whole and a number is stored as an integer, and a logical as 1 or 0.
bool SqliteStatement::bind(int index, const Value& value) {
    if (!statement_) return false;
    int result = SQLITE_OK;
    if (!value.isAssigned()) {
        result = sqlite3_bind_null(statement_, index);
    } else if (value.isLogical()) {
        result = sqlite3_bind_int64(statement_, index, value.asLogical() ? 1 : 0);
    } else if (value.isWholeNumber()) {
        result = sqlite3_bind_int64(statement_, index, *value.asWholeNumber());
    } else if (value.isNumber()) {
        result = sqlite3_bind_double(statement_, index, *value.asNumber());
    } else if (const Picture* picture = value.asPicture()) {
        return bindBlob(index, picture->pngBytes());
    } else {
        // Texts, and dates as the text a field shows.
        const std::string text = value.toText();
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because text is gone when this
        // method returns.
        result = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    if (result != SQLITE_OK) noteError();
    return result == SQLITE_OK;
}

bool SqliteStatement::bindBlob(int index, const std::vector<std::uint8_t>& bytes) {
    if (!statement_) return false;
    // An empty vector has no data pointer; SQLite reads a null pointer as NULL, so give it a
    // zero-length blob explicitly.
    const int result = bytes.empty()
        ? sqlite3_bind_zeroblob(statement_, index, 0)
        : sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    if (result != SQLITE_OK) noteError();
    return result == SQLITE_OK;
}

// Columns may be read only after Step::row and until the next step or reset. Without a statement
// the answer is Step::error, so loops that run while there is a row simply end.
SqliteStatement::Step SqliteStatement::step() {
    if (!statement_) return Step::error;
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return Step::row;
    if (result == SQLITE_DONE) return Step::done;
    noteError();
    return Step::error;
}

// Steps to the end and discards any rows, for statements run for their effect.
bool SqliteStatement::run() {
    for (;;) {
        switch (step()) {
            case Step::row: continue;
            case Step::done: return true;
            case Step::error: return false;
        }
    }
}

// Makes the statement ready to run again; the bound values stay until they are bound anew. The
// result of sqlite3_reset is ignored because it only repeats the failure of the last step.
void SqliteStatement::reset() {
    if (statement_) sqlite3_reset(statement_);
}

int SqliteStatement::columnCount() const {
    return statement_ ? sqlite3_column_count(statement_) : 0;
}

std::string SqliteStatement::columnName(int column) const {
    if (column < 0 || column >= columnCount()) return {};
    const char* name = sqlite3_column_name(statement_, column);
    return name ? name : "";
}

Value SqliteStatement::column(int column) const {
    if (column < 0 || column >= columnCount()) return blank();
    switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            return Value(static_cast<std::int64_t>(sqlite3_column_int64(statement_, column)));
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(statement_, column));
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
            // The size is asked for after the text, since fetching the text may convert it and
            // change its length in bytes. The length is passed on, so a text containing a zero
            // byte is not cut short.
            const int size = sqlite3_column_bytes(statement_, column);
            return Value(std::string(text ? text : "", text ? static_cast<std::size_t>(size) : 0));
        }
        case SQLITE_BLOB: {
            // A blob that is not an acceptable PNG reads as blank, just like NULL; isBlob and
            // columnBlob tell the two apart.
            if (auto picture = Picture::fromPng(columnBlob(column))) return Value(std::move(*picture));
            return blank();
        }
        default:
            return blank();
    }
}

std::vector<std::uint8_t> SqliteStatement::columnBlob(int column) const {
    if (column < 0 || column >= columnCount()) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both give an
    // empty vector.
    if (!bytes || size <= 0) return {};
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

bool SqliteStatement::isBlob(int column) const {
    return column >= 0 && column < columnCount() && sqlite3_column_type(statement_, column) == SQLITE_BLOB;
}

// ---- the connection ------------------------------------------------------------------------

SqliteDatabase::~SqliteDatabase() { close(); }

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)),
      error_(std::move(other.error_)),
      begin_(std::move(other.begin_)),
      commit_(std::move(other.commit_)),
      rollback_(std::move(other.rollback_)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    if (this != &other) {
        close();
        connection_ = std::exchange(other.connection_, nullptr);
        error_ = std::move(other.error_);
        begin_ = std::move(other.begin_);
        commit_ = std::move(other.commit_);
        rollback_ = std::move(other.rollback_);
    }
    return *this;
}

void SqliteDatabase::noteError(std::string_view what) {
    error_ = std::string(what);
    if (connection_) {
        error_ += ": ";
        error_ += sqlite3_errmsg(connection_);
    }
}

bool SqliteDatabase::open(const std::filesystem::path& file, Access access, Durability durability) {
    close();
    int flags = SQLITE_OPEN_READONLY;
    if (access == Access::readWrite) flags = SQLITE_OPEN_READWRITE;
    if (access == Access::readWriteCreate) flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // No URI names and no shared cache: the name is a plain file name and nothing else.
    flags |= SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;

    sqlite3* connection = nullptr;
    const int result = sqlite3_open_v2(file.c_str(), &connection, flags, nullptr);
    if (result != SQLITE_OK) {
        error_ = file.string() + ": " + (connection ? sqlite3_errmsg(connection) : sqlite3_errstr(result));
        sqlite3_close(connection);
        return false;
    }
    connection_ = connection;
    sqlite3_extended_result_codes(connection_, 1);
    sqlite3_busy_timeout(connection_, 2000);

    // SQLite opens any file lazily; reading the schema finds out whether it is a database.
    SqliteStatement probe = prepare("SELECT count(*) FROM sqlite_master");
    if (!probe.isValid() || probe.step() != SqliteStatement::Step::row) {
        const std::string reason = probe.isValid() ? probe.lastError() : error_;
        close();
        error_ = file.string() + ": " + reason;
        return false;
    }
    if (durability == Durability::inKernel && !execute("PRAGMA synchronous = OFF")) {
        const std::string reason = error_;
        close();
        error_ = file.string() + ": " + reason;
        return false;
    }
    error_.clear();
    return true;
}

void SqliteDatabase::close() {
    // Finalized first: a connection closes only once no statement of it is left.
    begin_ = {};
    commit_ = {};
    rollback_ = {};
    if (connection_) {
        sqlite3_close_v2(connection_);
        connection_ = nullptr;
    }
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) {
    if (!connection_) {
        error_ = "no database open";
        return {};
    }
    sqlite3_stmt* statement = nullptr;
    const int result = sqlite3_prepare_v2(connection_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    // SQL holding only blanks or a comment yields SQLITE_OK and no statement, which counts as a
    // failure here. Text after the first statement is not compiled.
    if (result != SQLITE_OK || !statement) {
        noteError("cannot prepare");
        sqlite3_finalize(statement);
        return {};
    }
    return SqliteStatement(connection_, statement);
}

bool SqliteDatabase::execute(std::string_view sql) {
    if (!connection_) {
        error_ = "no database open";
        return false;
    }
    // sqlite3_exec needs a terminating zero, which a string_view does not promise. It runs every
    // statement in the text, up to the first that fails.
    const std::string text(sql);
    char* message = nullptr;
    const int result = sqlite3_exec(connection_, text.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        error_ = message ? message : sqlite3_errstr(result);
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool SqliteDatabase::runKept(SqliteStatement& kept, std::string_view sql) {
    if (!kept.isValid()) {
        kept = prepare(sql);
        if (!kept.isValid()) return false;
    }
    const bool ran = kept.run();
    if (!ran) error_ = kept.lastError();
    kept.reset();
    return ran;
}

bool SqliteDatabase::transaction(const std::function<bool()>& work) {
    if (!runKept(begin_, "BEGIN IMMEDIATE")) return false;
    bool committed = false;
    try {
        committed = work() && runKept(commit_, "COMMIT");
    } catch (...) {
        runKept(rollback_, "ROLLBACK");
        throw;
    }
    if (!committed) {
        const std::string reason = error_;
        // After a failed COMMIT SQLite may already have rolled back; a ROLLBACK then fails
        // harmlessly.
        if (sqlite3_get_autocommit(connection_) == 0) runKept(rollback_, "ROLLBACK");
        error_ = reason;
    }
    return committed;
}

std::vector<std::string> SqliteDatabase::tables() {
    std::vector<std::string> names;
    // The underscore is escaped because LIKE takes it for any one character: "sqlite_sequence" is
    // left out, while a table named "sqlites" is listed. firstTable depends on the rowid order.
    SqliteStatement query = prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "ORDER BY rowid");
    while (query.step() == SqliteStatement::Step::row) names.push_back(query.column(0).toText());
    return names;
}

std::optional<std::string> SqliteDatabase::firstTable() {
    auto names = tables();
    if (names.empty()) return std::nullopt;
    return names.front();
}

std::vector<SqliteDatabase::Column> SqliteDatabase::columns(std::string_view table) {
    std::vector<Column> result;
    SqliteStatement query = prepare("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid");
    if (!query.bind(1, Value(std::string(table)))) return result;
    while (query.step() == SqliteStatement::Step::row)
        result.push_back(Column{query.column(0).toText(), query.column(1).toText()});
    return result;
}

std::string SqliteDatabase::columnsUpTo(std::string_view table, std::size_t largestBytes) {
    std::string list;
    for (const Column& column : columns(table)) {
        if (!list.empty()) list += ", ";
        list += columnUpTo(quoteIdentifier(column.name), largestBytes);
    }
    return list.empty() ? "*" : list;
}

std::string SqliteDatabase::columnUpTo(const std::string& column, std::size_t largestBytes) {
    return "CASE WHEN typeof(" + column + ") = 'blob' AND length(" + column + ") > " + std::to_string(largestBytes) +
           " THEN NULL ELSE " + column + " END";
}

// Inner quotes are doubled as SQL requires: a"b becomes "a""b".
std::string SqliteDatabase::quoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace host
