#pragma once
// Where the tables that forms bind their fields to live. A form names a table as a file of the
// working directory ("NOTEBOOK.DB", or bare "notebook_db"); a store finds that table and reads
// and writes its rows. Two stores:
//
// - SqliteTableStore (the embedded default): each table is a ".db" file of the working
//   directory holding one SQLite table. One person, one machine.
// - PostgresTableStore: the tables of a team on a PostgreSQL server, one server table per
//   form table, named after the file's stem in lower case ("notebook").
//
// Rows are known by a row id the store keeps (SQLite's rowid, a bigserial column on the
// server). A store keeps its connection and its prepared statements for its life: moving a
// field to another row costs a bind, a step and a reset. Table and column names go into SQL
// only as quoted identifiers, values only as parameters.
//
// Locks: a row a person edits is locked for as long as they edit it. On the server the lock
// belongs to the session's connection, so that a desk that dies releases its locks; in the
// embedded store one person holds every lock.
//
// Nothing here throws; every operation that can fail returns its failure with the reason in
// error, in words for the status line.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/api/Value.h"
#include "host/services/Durability.h"

namespace host {

// A table as a store found it.
struct StoredTable {
    std::string key;                   // the store's own name of the table
    std::string label;                 // the name messages give (the file name, the server table)
    std::vector<std::string> columns;  // in table order, the row id left out

    // The table's own spelling of column, found without regard to letter case.
    std::optional<std::size_t> columnIndex(std::string_view column) const;
};

struct StoredRow {
    std::int64_t rowId = 0;
    std::vector<Value> values;  // the columns asked for, in that order
};

// Rows whose column lies in [low, high].
struct RowRange {
    std::string column;  // the table's own spelling
    Value low;
    Value high;
};

using ColumnValues = std::vector<std::pair<std::string, Value>>;  // the table's own spelling

enum class TableLookup { found, missing, failed };
enum class RowLock { held, heldByAnother, failed };

class TableStore {
public:
    virtual ~TableStore() = default;

    // The table a form names. missing: there is none yet (a form shows it empty); failed: the
    // name is refused, or what holds it is no table (error says why).
    virtual TableLookup find(std::string_view formTableName, StoredTable& table, std::string& error) = 0;

    // The rows of table in row id order, range applied when given, at most limit of them (0: all),
    // with the values of columns. False with error when they cannot be read: rows is then empty.
    virtual bool readRows(const StoredTable& table, const std::vector<std::string>& columns,
                          const std::optional<RowRange>& range, std::size_t limit, std::vector<StoredRow>& rows,
                          std::string& error) = 0;

    // In one transaction: the row rowId gets assignments where it exists; where it does not
    // (no rowId, or the row went meanwhile) a new row gets assignments and newRowValues (those
    // of its columns the assignments do not set). The row id written, or nothing with error,
    // the table then as it was.
    virtual std::optional<std::int64_t> writeRow(const StoredTable& table, std::optional<std::int64_t> rowId,
                                                 const ColumnValues& assignments, const ColumnValues& newRowValues,
                                                 std::string& error) = 0;

    // Deletes every row of table in one transaction.
    virtual bool deleteRows(const StoredTable& table, std::string& error) = 0;

    // Adds one row per file of directory that pattern matches (the host's file enumeration) to
    // the table a form names, made (Name, Size, Modified) when missing, in one transaction: all
    // or none. The number of rows added, or -1 with error.
    virtual int appendFileListing(const std::filesystem::path& directory, std::string_view pattern,
                                  std::string_view formTableName, std::string& error) = 0;

    // Locks a row for this session; heldByAnother when another session holds it. Locking a
    // row this session holds already holds it once more; each lock is released by one unlock.
    virtual RowLock lockRow(const StoredTable& table, std::int64_t rowId, std::string& error) = 0;
    virtual void unlockRow(const StoredTable& table, std::int64_t rowId) = 0;
    // Whether this session still holds a row it locked: a lost connection loses its locks, and
    // the row is taken again when it is still free. heldByAnother when someone took it since.
    virtual RowLock holdsRow(const StoredTable& table, std::int64_t rowId, std::string& error) = 0;

    // Where the tables are, for messages (no password in it).
    virtual std::string place() const = 0;
    // What is wrong with the way to the tables, as the last statement found it (a connection
    // lost, not yet back); empty while nothing is.
    virtual std::string connectionFault() const { return {}; }
};

// The status line's words for a row another person edits.
inline constexpr std::string_view recordLockedMessage = "Record is locked by another user";

// The embedded store over the ".db" files of workingDirectory, each row written as far as
// durability says (Durability.h) before writeRow returns.
std::unique_ptr<TableStore> makeSqliteTableStore(std::filesystem::path workingDirectory,
                                                 Durability durability = Durability::onDisk);

// The store on the server that uri names (a libpq connection URI or key=value string).
// Tables the server lacks are made, at their first use, from the table file of the same name
// in seedDirectory (the demonstration data), so that an empty database starts as an empty
// data directory does. Nothing, with error naming the server (password removed) and what to
// try, when the server cannot be reached. The store and libpq are loaded from their module at the
// first call (PostgresStoreModule.h).
std::unique_ptr<TableStore> makePostgresTableStore(const std::string& uri, std::filesystem::path seedDirectory,
                                                   std::string& error);

// uri with any password taken out, for messages.
std::string withoutPassword(std::string_view uri);

}  // namespace host
