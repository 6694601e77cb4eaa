#pragma once
// A small owner of one SQLite connection and its prepared statements. Values cross in and out
// as host::Value: whole numbers, numbers and texts as they are, logicals as 0 and 1, dates as
// the text a field shows ("M-D-YYYY"), pictures as PNG bytes; a BLOB column reads as a picture
// when it holds a PNG picture and as unassigned otherwise. Nothing here throws: failures give
// false or an invalid statement, with the reason in lastError().

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/api/Value.h"
#include "host/services/Durability.h"

struct sqlite3;
struct sqlite3_stmt;

namespace host {

class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return statement_ != nullptr; }

    // Binds parameter index (from 1); false when the index is out of range or binding fails.
    bool bind(int index, const Value& value);
    bool bindBlob(int index, const std::vector<std::uint8_t>& bytes);

    enum class Step { row, done, error };
    Step step();
    // Runs the statement to its end; true when no step failed.
    bool run();
    // Back to before the first step, with the bindings kept.
    void reset();

    int columnCount() const;
    std::string columnName(int column) const;  // from 0
    Value column(int column) const;            // from 0; unassigned past the last column
    std::vector<std::uint8_t> columnBlob(int column) const;
    bool isBlob(int column) const;  // the value is stored as a BLOB, not as a number or text

    const std::string& lastError() const { return error_; }

private:
    friend class SqliteDatabase;
    SqliteStatement(sqlite3* connection, sqlite3_stmt* statement) : connection_(connection), statement_(statement) {}
    void noteError();

    sqlite3* connection_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    std::string error_;
};

class SqliteDatabase {
public:
    enum class Access {
        readOnly,         // the file must exist
        readWrite,        // the file must exist
        readWriteCreate,  // an empty database is made when the file is missing
    };

    struct Column {
        std::string name;
        std::string declaredType;  // as the table was created ("TEXT", "INTEGER", "" ...)
    };

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens file; false when it cannot be opened or is no SQLite database. A file that exists
    // but is no database is found out here, not at the first query. Each transaction committed
    // on the connection has gone as far as durability says (Durability.h): inKernel keeps the
    // rollback journal, so a crash of the program still leaves the table whole, but syncs
    // nothing.
    bool open(const std::filesystem::path& file, Access access, Durability durability = Durability::onDisk);
    bool isOpen() const { return connection_ != nullptr; }
    void close();

    // An invalid statement (and lastError) when the text does not compile.
    SqliteStatement prepare(std::string_view sql);
    // Runs statements that take no parameters and give no rows.
    bool execute(std::string_view sql);

    // Runs work in one transaction: committed when work returns true, rolled back when it
    // returns false, throws, or the commit fails. True when committed.
    bool transaction(const std::function<bool()>& work);

    // The user tables of the file in creation order (SQLite's own tables left out).
    std::vector<std::string> tables();
    // The first user table of the file: the table a host table file holds.
    std::optional<std::string> firstTable();
    // The columns of table in their order; empty when there is no such table.
    std::vector<Column> columns(std::string_view table);

    const std::string& lastError() const { return error_; }

    // The columns of table as a SELECT's list, in their order, with every BLOB longer than
    // largestBytes read as NULL. The length of a BLOB is read from its row's header, never from
    // its bytes, so an outsized BLOB costs nothing: SELECT * would read it whole into memory.
    std::string columnsUpTo(std::string_view table, std::size_t largestBytes);
    // The expression that reads column (quoted) so.
    static std::string columnUpTo(const std::string& column, std::size_t largestBytes);

    // name as an SQL identifier in double quotes, inner quotes doubled.
    static std::string quoteIdentifier(std::string_view name);

private:
    void noteError(std::string_view what);
    // Runs a statement kept for the connection's life, prepared at its first use.
    bool runKept(SqliteStatement& kept, std::string_view sql);

    sqlite3* connection_ = nullptr;
    std::string error_;
    // The statements that open and close every transaction: a note written as the person
    // moves on compiles no SQL.
    SqliteStatement begin_;
    SqliteStatement commit_;
    SqliteStatement rollback_;
};

}  // namespace host
