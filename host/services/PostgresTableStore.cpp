// The table store of a team: the tables on a PostgreSQL server, reached through libpq. One
// connection per session, kept for the session's life; every statement is prepared once on it.
// Each server table has a row id column ("rowid", bigserial) before the form's columns.
//
// Locks are session-level advisory locks keyed by the table and the row: the server releases
// them when the connection ends, so a desk that is killed frees what it held.
//
// A lost connection is found when a statement fails and the connection is bad; the next
// operation connects again (prepared statements are made again, held locks taken again). What
// the binding could not write stays in its field until then.
//
// This file is the module of PostgresStoreModule.h, not part of the host library.

#include <libpq-fe.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "host/api/Text.h"
#include "host/services/FileEnumeration.h"
#include "host/services/PostgresStoreModule.h"
#include "host/services/PostgresValues.h"
#include "host/services/SqliteDatabase.h"
#include "host/services/TableStore.h"
#include "host/services/WorkingFiles.h"

namespace host {

namespace {

// libpq's messages on one line, as the status line shows them: its line breaks and
// indentation become single spaces.
std::string oneLine(std::string_view text) {
    // A space is only noted when whitespace is met and written before the next visible character,
    // so none is left at either end: "FATAL:  no\n\tdb \n" becomes "FATAL: no db".
    std::string line;
    bool space = false;
    for (char character : text) {
        if (std::isspace(static_cast<unsigned char>(character))) {
            space = !line.empty();
            continue;
        }
        if (space) line += ' ';
        space = false;
        line += character;
    }
    return line;
}

// A stable 32-bit key of a name, the first half of an advisory lock's key.
std::int32_t nameKey(std::string_view name) {
    // Sessions meet on the server through this number, so it must come out the same in every
    // process; a change here would hide the locks of sessions that still use the old computation.
    // The arithmetic is unsigned so that it wraps at 32 bits. Two names may share a key, in which
    // case they share locks as well.
    std::uint32_t hash = 2166136261u;
    for (unsigned char character : name) {
        hash ^= character;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

// The server type of a column of an embedded table, from its declared type by SQLite's rules
// of affinity, so that values keep their kind.
std::string serverTypeOf(std::string_view declaredType) {
    // The order of the tests decides when several match: "int" comes first, so "FLOATING POINT"
    // gives bigint, while "VARCHAR(20)" gives text. A type that matches none, such as "DECIMAL",
    // gives text.
    const std::string type = lower(declaredType);
    if (type.find("int") != std::string::npos) return "bigint";
    if (type.find("char") != std::string::npos || type.find("clob") != std::string::npos ||
        type.find("text") != std::string::npos)
        return "text";
    if (type.find("blob") != std::string::npos) return "bytea";
    if (type.find("real") != std::string::npos || type.find("floa") != std::string::npos ||
        type.find("doub") != std::string::npos)
        return "double precision";
    return "text";
}

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;


// Statements go through run or runText, and both call ensureConnected first, which is where a lost
// session is replaced. What belongs to one server session (the prepared statements and the row
// locks) is mirrored in statements_, locks_ and lostLocks_, and ensureConnected brings these into
// line with the new session. Changes to rows are made inside transaction.
class PostgresTableStore final : public TableStore {
public:
    // Does not connect yet: connect must succeed before any other method is used, as the entry
    // function at the end of this file sees to.
    PostgresTableStore(std::string uri, std::filesystem::path seedDirectory)
        : uri_(std::move(uri)), seed_(std::move(seedDirectory)) {}
    ~PostgresTableStore() override {
        // Needed after a failed connect too, since libpq hands out a connection object even then.
        // Finishing it ends the server session and with it the row locks.
        if (connection_) PQfinish(connection_);
    }

    bool connect(std::string& error) {
        // The URI's own settings come after these and so win over them.
        const char* keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
        const char* values[] = {"5", "olva", uri_.c_str(), nullptr};
        // The last argument lets libpq expand dbname as a whole connection URI.
        connection_ = PQconnectdbParams(keywords, values, 1);
        if (connection_ != nullptr && PQstatus(connection_) == CONNECTION_OK) return true;
        error = "cannot reach the table server " + withoutPassword(uri_) + ": " +
                oneLine(connection_ ? PQerrorMessage(connection_) : "out of memory") +
                ". Is the server running (pg_isready), is the address right, and may this user connect to "
                "this database? Without --tables (and OLVA_TABLES), the tables stay in the data directory.";
        return false;
    }

    TableLookup find(std::string_view formTableName, StoredTable& table, std::string& error) override {
        // The table file gives the store its names, even if the file does not exist: the
        // lower-case stem is the name of the server table, the file name is the label used in
        // messages.
        const std::optional<std::filesystem::path> file = tableFileFor(seed_, formTableName);
        if (!file) {
            error = "\"" + std::string(formTableName) + "\" is no table name of the working directory";
            return TableLookup::failed;
        }
        const std::string key = lower(file->stem().string());
        // Columns are read once per table and kept for the life of the store; a column added on
        // the server later is not seen by this session.
        if (auto known = tables_.find(key); known != tables_.end()) {
            table = known->second;
            return TableLookup::found;
        }
        StoredTable found;
        found.key = key;
        found.label = file->filename().string();
        if (!readColumns(found, error)) return TableLookup::failed;
        // No columns means no server table yet. If a table file of that name exists, it is brought
        // to the server now, so the first session that asks for a table fills it.
        if (found.columns.empty()) {
            std::error_code ignored;
            if (!std::filesystem::is_regular_file(*file, ignored)) {
                table = found;  // named, so that it can be made
                return TableLookup::missing;
            }
            if (!importTable(*file, found, error)) return TableLookup::failed;
        }
        table = found;
        // Only found tables are kept. A missing one is looked up afresh at the next call, which
        // createListingTable relies on after making it.
        tables_.emplace(key, std::move(found));
        return TableLookup::found;
    }

    bool readRows(const StoredTable& table, const std::vector<std::string>& columns, const std::optional<RowRange>& range,
                  std::size_t limit, std::vector<StoredRow>& rows, std::string& error) override {
        rows.clear();
        // The row id is selected first, so it is result column 0 and the requested columns start
        // at 1.
        std::string sql = "SELECT rowid";
        for (const std::string& column : columns) sql += ", " + quoted(column);
        sql += " FROM " + quoted(table.key);
        PostgresParameters parameters;
        // The bounds travel as parameters, not as text, so ranges that differ only in their values
        // share one prepared statement. BETWEEN includes both ends.
        if (range) {
            sql += " WHERE " + quoted(range->column) + " BETWEEN $1 AND $2";
            parameters.add(range->low);
            parameters.add(range->high);
        }
        sql += " ORDER BY rowid";
        // A limit of 0 reads all rows. The number is part of the text, so each different limit is
        // prepared as a statement of its own.
        if (limit > 0) sql += " LIMIT " + std::to_string(limit);
        Result result = run(sql, parameters, PGRES_TUPLES_OK, error);
        if (!result) {
            error = table.label + ": " + error;
            return false;
        }
        const int count = PQntuples(result.get());
        rows.reserve(static_cast<std::size_t>(count));
        for (int row = 0; row < count; ++row) {
            StoredRow stored;
            // run asks for results in text format, so the row id arrives as decimal digits.
            stored.rowId = std::strtoll(PQgetvalue(result.get(), row, 0), nullptr, 10);
            for (int column = 1; column < PQnfields(result.get()); ++column)
                stored.values.push_back(postgresValue(result.get(), row, column));
            rows.push_back(std::move(stored));
        }
        return true;
    }

    std::optional<std::int64_t> writeRow(const StoredTable& table, std::optional<std::int64_t> rowId,
                                         const ColumnValues& assignments, const ColumnValues& newRowValues,
                                         std::string& error) override {
        std::optional<std::int64_t> written;
        std::string failure;
        // transaction and the work inside it write to the same failure string, so whichever step
        // fails leaves its message there.
        const bool committed = transaction(failure, [&] {
            // This test has to come after BEGIN: if the connection was lost, BEGIN is what
            // connects again and fills lostLocks_. Asked before the transaction, it would miss a
            // lock lost just now.
            if (rowId && lostLocks_.count({nameKey(table.key), static_cast<std::int32_t>(*rowId)}) > 0) {
                // Another person took the row while this session was away: what it held is
                // not written over theirs.
                failure = std::string(recordLockedMessage);
                return false;
            }
            if (rowId) {
                std::string sql = "UPDATE " + quoted(table.key) + " SET ";
                PostgresParameters parameters;
                for (std::size_t index = 0; index < assignments.size(); ++index) {
                    // Parameters count from 1 and the row id takes the number after the last
                    // assignment: with two assignments they are $1 and $2, and the row id is $3.
                    sql += (index ? ", " : "") + quoted(assignments[index].first) + " = $" + std::to_string(index + 1);
                    parameters.add(assignments[index].second);
                }
                sql += " WHERE rowid = $" + std::to_string(assignments.size() + 1);
                parameters.add(Value(*rowId));
                Result update = run(sql, parameters, PGRES_COMMAND_OK, failure);
                if (!update) return false;
                // An update that touches no row is not an error to the server. It means the row
                // has been deleted, so the edit goes on to the insert below and is saved as a new
                // row with a new row id, which the caller gets back.
                if (std::strtoll(PQcmdTuples(update.get()), nullptr, 10) > 0) {
                    written = rowId;
                    return true;
                }
            }
            ColumnValues values = assignments;
            for (const auto& extra : newRowValues) {
                bool alreadySet = false;
                // An assigned value wins over the new-row value of the same column. Names are
                // compared without regard to case, since naming a column twice would make the
                // server refuse the insert.
                for (const auto& value : values) alreadySet = alreadySet || lower(value.first) == lower(extra.first);
                if (!alreadySet) values.push_back(extra);
            }
            std::string names, placeholders;
            PostgresParameters parameters;
            for (std::size_t index = 0; index < values.size(); ++index) {
                names += (index ? ", " : "") + quoted(values[index].first);
                placeholders += (index ? ", $" : "$") + std::to_string(index + 1);
                parameters.add(values[index].second);
            }
            // RETURNING hands back the row id the server gave, without a second query. It also
            // makes the insert produce a result row, hence PGRES_TUPLES_OK where the update
            // expects PGRES_COMMAND_OK.
            Result insert = run("INSERT INTO " + quoted(table.key) + " (" + names + ") VALUES (" + placeholders +
                                    ") RETURNING rowid",
                                parameters, PGRES_TUPLES_OK, failure);
            if (!insert || PQntuples(insert.get()) != 1) return false;
            written = std::strtoll(PQgetvalue(insert.get(), 0, 0), nullptr, 10);
            return true;
        });
        if (!committed) {
            error = "Cannot save the edit in " + table.label + ": " + failure;
            return std::nullopt;
        }
        return written;
    }

    bool deleteRows(const StoredTable& table, std::string& error) override {
        std::string failure;
        // DELETE leaves the row id sequence as it is, so rows added afterwards do not get the ids
        // of the deleted ones.
        const bool deleted = transaction(failure, [&] {
            PostgresParameters none;
            return run("DELETE FROM " + quoted(table.key), none, PGRES_COMMAND_OK, failure) != nullptr;
        });
        if (!deleted) error = "Cannot empty " + table.label + ": " + failure;
        return deleted;
    }

    int appendFileListing(const std::filesystem::path& directory, std::string_view pattern,
                          std::string_view formTableName, std::string& error) override {
        // The folder is listed before the table is looked up or made, so a listing that fails
        // leaves no new table behind.
        const std::optional<std::vector<ListedFile>> files = listFiles(directory, pattern, error);
        if (!files) return -1;
        StoredTable table;
        const TableLookup lookup = find(formTableName, table, error);
        if (lookup == TableLookup::failed) return -1;
        if (lookup == TableLookup::missing && !createListingTable(formTableName, table, error)) return -1;
        std::vector<std::string> columns;
        // Takes the listing columns the table has, in the order of listingColumns and in the
        // table's own spelling; the others are left out. The name is required and has to end up in
        // front.
        for (std::string_view wanted : listingColumns)
            if (const std::optional<std::size_t> column = table.columnIndex(wanted)) columns.push_back(table.columns[*column]);
        if (columns.empty() || lower(columns.front()) != "name") {
            error = table.label + ": the table " + table.key + " has no Name column";
            return -1;
        }
        std::string names, placeholders;
        for (std::size_t index = 0; index < columns.size(); ++index) {
            names += (index ? ", " : "") + quoted(columns[index]);
            placeholders += (index ? ", $" : "$") + std::to_string(index + 1);
        }
        // The text is the same for each file, so it is prepared once and executed once per file.
        const std::string insert = "INSERT INTO " + quoted(table.key) + " (" + names + ") VALUES (" + placeholders + ")";
        std::string failure;
        // The files are added all together or not at all. An empty listing commits nothing and
        // returns 0.
        const bool written = transaction(failure, [&] {
            for (const ListedFile& file : *files) {
                PostgresParameters values;
                for (const std::string& column : columns) values.add(listedValue(file, column));
                if (!run(insert, values, PGRES_COMMAND_OK, failure)) return false;
            }
            return true;
        });
        if (!written) {
            error = table.label + ": " + failure;
            return -1;
        }
        return static_cast<int>(files->size());
    }

    RowLock lockRow(const StoredTable& table, std::int64_t rowId, std::string& error) override {
        const LockKey key{nameKey(table.key), static_cast<std::int32_t>(rowId)};
        // A lost connection lost its locks: what this session holds is known once it is back.
        if (!ensureConnected(error)) return RowLock::failed;
        // The server lets a session take its own advisory lock again and then wants as many
        // unlocks. So the lock is taken there once and further uses are counted here: after two
        // lockRow calls the count is 2, the first unlockRow makes it 1, and the second lets go on
        // the server.
        if (auto held = locks_.find(key); held != locks_.end()) {
            ++held->second;
            return RowLock::held;
        }
        std::optional<bool> taken = tryLock(key, error);
        if (!taken) {
            error = table.label + ": " + error;
            return RowLock::failed;
        }
        if (!*taken) return RowLock::heldByAnother;
        // With the lock regained, writeRow may write to this row again.
        lostLocks_.erase(key);
        locks_.emplace(key, 1);
        return RowLock::held;
    }

    RowLock holdsRow(const StoredTable& table, std::int64_t rowId, std::string& error) override {
        const LockKey key{nameKey(table.key), static_cast<std::int32_t>(rowId)};
        // Connecting comes first because it can move a key from locks_ to lostLocks_; the test
        // below would otherwise answer from the old session.
        if (!ensureConnected(error)) return RowLock::failed;
        if (locks_.count(key) > 0) return RowLock::held;
        // More than a question: a row this session does not hold is taken if it is free, with a
        // count of 1, and then needs an unlockRow like one taken by lockRow.
        std::optional<bool> taken = tryLock(key, error);
        if (!taken) return RowLock::failed;
        if (!*taken) return RowLock::heldByAnother;
        lostLocks_.erase(key);
        locks_.emplace(key, 1);
        return RowLock::held;
    }

    void unlockRow(const StoredTable& table, std::int64_t rowId) override {
        const LockKey key{nameKey(table.key), static_cast<std::int32_t>(rowId)};
        auto held = locks_.find(key);
        if (held == locks_.end()) {
            lostLocks_.erase(key);  // the field lets go of a row it had lost
            return;
        }
        if (--held->second > 0) return;
        // Removed before the connection is looked at, so that a later reconnect does not take the
        // lock again.
        locks_.erase(held);
        // run would connect again just to unlock.
        if (PQstatus(connection_) != CONNECTION_OK) return;  // the server let go of it with the connection
        PostgresParameters parameters;
        parameters.add(Value(static_cast<std::int64_t>(key.first)));
        parameters.add(Value(static_cast<std::int64_t>(key.second)));
        std::string ignored;
        run("SELECT pg_advisory_unlock($1::int4, $2::int4)", parameters, PGRES_TUPLES_OK, ignored);
    }

    std::string place() const override { return withoutPassword(uri_); }
    std::string connectionFault() const override {
        // PQstatus gives the state libpq last noted and does not ask the server, so a break shows
        // here only after a statement has failed on it.
        return connection_ != nullptr && PQstatus(connection_) != CONNECTION_OK ? lostConnection() : std::string();
    }

private:
    using LockKey = std::pair<std::int32_t, std::int32_t>;

    std::string lostConnection() const {
        return "the connection to the table server " + withoutPassword(uri_) + " is lost (" +
               oneLine(PQerrorMessage(connection_)) + "); edits are kept and written when it is back";
    }

    // Connects again after a lost connection: statements are prepared again, and the locks this
    // session held are taken again.
    bool ensureConnected(std::string& error) {
        if (PQstatus(connection_) == CONNECTION_OK) return true;
        // PQreset opens a new server session with the settings of the first. It blocks while it
        // tries, for as long as the connect timeout allows.
        PQreset(connection_);
        if (PQstatus(connection_) != CONNECTION_OK) {
            error = lostConnection();
            return false;
        }
        // The new session knows none of the old prepared names, and executing one would fail.
        // preparedCount_ runs on, so names are not used twice.
        statements_.clear();
        std::map<LockKey, int> held;
        // locks_ is emptied first so that it holds just what the new session has really taken.
        held.swap(locks_);
        for (const auto& [key, count] : held) {
            std::string ignored;
            // tryLock goes through run and so calls ensureConnected again, which returns at once
            // while the connection is good. An error counts as a lost lock, like a refusal. A lock
            // regained keeps its count, so the unlocks still to come balance it.
            if (tryLock(key, ignored).value_or(false))
                locks_.emplace(key, count);
            else
                lostLocks_.insert(key);
        }
        return true;
    }

    std::optional<bool> tryLock(const LockKey& key, std::string& error) {
        PostgresParameters parameters;
        parameters.add(Value(static_cast<std::int64_t>(key.first)));
        parameters.add(Value(static_cast<std::int64_t>(key.second)));
        Result result = run("SELECT pg_try_advisory_lock($1::int4, $2::int4)", parameters, PGRES_TUPLES_OK, error);
        // Nothing means the question failed, which callers must keep apart from false, the answer
        // that another session has the lock.
        if (!result || PQntuples(result.get()) != 1) return std::nullopt;
        // A boolean in text format is "t" or "f".
        return PQgetvalue(result.get(), 0, 0)[0] == 't';
    }

    // Runs sql as a statement prepared once on this connection. Nothing, with error, when it
    // fails or does not give the status expected.
    Result run(const std::string& sql, PostgresParameters& parameters, ExecStatusType expected, std::string& error) {
        Result none(nullptr, &PQclear);
        if (!ensureConnected(error)) return none;
        // The SQL text itself is the key, so values belong in the parameters: a value written into
        // the text would add one more prepared statement for each value.
        auto statement = statements_.find(sql);
        if (statement == statements_.end()) {
            // The number goes up even if preparing fails, so a failed name is not tried again.
            const std::string name = "olva_" + std::to_string(++preparedCount_);
            // No parameter types are given, so the server infers each from where it stands in the
            // statement.
            Result prepared(PQprepare(connection_, name.c_str(), sql.c_str(), parameters.count(), nullptr), &PQclear);
            if (!succeeded(prepared.get(), PGRES_COMMAND_OK, error)) return none;
            statement = statements_.emplace(sql, name).first;
        }
        // The closing 0 asks for results in text format, which the readers of row ids and lock
        // answers count on. If the connection breaks here, the statement is not repeated: the call
        // fails and the next one connects.
        Result result(PQexecPrepared(connection_, statement->second.c_str(), parameters.count(), parameters.values(),
                                     parameters.lengths(), parameters.formats(), 0),
                      &PQclear);
        if (!succeeded(result.get(), expected, error)) return none;
        return result;
    }

    // For the fixed transaction commands, which have no parameters and need no entry in
    // statements_.
    Result runText(const char* sql, ExecStatusType expected, std::string& error) {
        Result none(nullptr, &PQclear);
        if (!ensureConnected(error)) return none;
        Result result(PQexec(connection_, sql), &PQclear);
        if (!succeeded(result.get(), expected, error)) return none;
        return result;
    }

    bool succeeded(const PGresult* result, ExecStatusType expected, std::string& error) {
        // A null result means that libpq could not send the statement or ran out of memory. The
        // expected status matters: a query gives PGRES_TUPLES_OK even without rows, a command
        // without results gives PGRES_COMMAND_OK.
        if (result != nullptr && PQresultStatus(result) == expected) return true;
        if (PQstatus(connection_) != CONNECTION_OK)
            error = lostConnection();
        else
            error = oneLine(result ? PQresultErrorMessage(result) : PQerrorMessage(connection_));
        return false;
    }

    // Runs work in one transaction: committed when it returns true, else rolled back.
    template <typename Work>
    bool transaction(std::string& error, Work&& work) {
        // work must return false at its first failed statement. Going on after a lost connection
        // would connect again and run the rest outside the transaction, and COMMIT of a failed
        // transaction rolls it back while still reporting PGRES_COMMAND_OK.
        if (!runText("BEGIN", PGRES_COMMAND_OK, error)) return false;
        if (work() && runText("COMMIT", PGRES_COMMAND_OK, error)) return true;
        // On a lost connection the server drops the open transaction by itself, and runText would
        // only open a new session that has none.
        if (PQstatus(connection_) == CONNECTION_OK) {
            std::string ignored;
            runText("ROLLBACK", PGRES_COMMAND_OK, ignored);
        }
        return false;
    }

    std::string quoted(std::string_view name) {
        // PQescapeIdentifier adds the quotes itself and doubles those inside the name. It takes a
        // length, so the view need not end in a null character. Quoting also keeps the case of the
        // name, which the server would otherwise fold to lower case.
        char* escaped = PQescapeIdentifier(connection_, name.data(), name.size());
        // Escaping fails on text that is invalid in the connection's encoding. The server refuses
        // an empty quoted name, so the statement then fails rather than naming another table.
        if (escaped == nullptr) return "\"\"";
        std::string text(escaped);
        PQfreemem(escaped);
        return text;
    }

    // The columns of the server table, the row id left out; none when there is no such table.
    bool readColumns(StoredTable& table, std::string& error) {
        PostgresParameters parameters;
        parameters.add(Value(table.key));
        Result result = run(
            "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
            "AND table_name = $1 ORDER BY ordinal_position",
            parameters, PGRES_TUPLES_OK, error);
        if (!result) {
            error = table.label + ": " + error;
            return false;
        }
        // importTable reads the columns of one table more than once, so the old list has to go
        // first.
        table.columns.clear();
        for (int row = 0; row < PQntuples(result.get()); ++row) {
            std::string column = PQgetvalue(result.get(), row, 0);
            if (column != "rowid") table.columns.push_back(std::move(column));
        }
        return true;
    }

    // A new listing table, as the file enumeration makes one in a table file.
    bool createListingTable(std::string_view formTableName, StoredTable& table, std::string& error) {
        std::string failure;
        PostgresParameters none;
        // If another session made the table after it was found missing, that table is kept as it
        // is.
        if (!run("CREATE TABLE IF NOT EXISTS " + quoted(table.key) +
                     " (rowid bigserial PRIMARY KEY, \"Name\" text, \"Size\" bigint, \"Modified\" text)",
                 none, PGRES_COMMAND_OK, failure)) {
            error = table.label + ": cannot create the table: " + failure;
            return false;
        }
        // The second find reads the real columns from the server and remembers the table.
        return find(formTableName, table, error) == TableLookup::found;
    }

    // Makes the server table from the embedded table file of the same name, its rows and row
    // ids included, in one transaction. Two sessions starting together make it once: the
    // second waits for the first and finds the table made.
    bool importTable(const std::filesystem::path& file, StoredTable& table, std::string& error) {
        SqliteDatabase source;
        if (!source.open(file, SqliteDatabase::Access::readOnly)) {
            error = table.label + ": " + source.lastError();
            return false;
        }
        const std::optional<std::string> sourceTable = source.firstTable();
        if (!sourceTable) {
            error = table.label + " holds no table";
            return false;
        }
        const std::vector<SqliteDatabase::Column> columns = source.columns(*sourceTable);
        std::string failure;
        const bool made = transaction(failure, [&] {
            PostgresParameters key;
            // This lock ends with the transaction, on commit and rollback alike. Its first half is
            // shared by all imports and its second is the table, so imports of different tables do
            // not normally wait for each other.
            key.add(Value(static_cast<std::int64_t>(nameKey("olva table import"))));
            key.add(Value(static_cast<std::int64_t>(nameKey(table.key))));
            if (!run("SELECT pg_advisory_xact_lock($1::int4, $2::int4)", key, PGRES_TUPLES_OK, failure)) return false;
            // Read again under the lock: the look in find came before the wait, and the table may
            // have been made since.
            if (!readColumns(table, failure)) return false;
            if (!table.columns.empty()) return true;  // another session made it meanwhile

            // Creating a table is part of the transaction in PostgreSQL, so a failed copy leaves
            // no half-filled table that a later session would take for complete.
            std::string create = "CREATE TABLE " + quoted(table.key) + " (rowid bigserial PRIMARY KEY";
            std::vector<bool> binary;
            for (const SqliteDatabase::Column& column : columns) {
                const std::string type = serverTypeOf(column.declaredType);
                create += ", " + quoted(column.name) + " " + type;
                // Remembers which columns are bytea, so that copyRows can send their blobs as
                // bytes.
                binary.push_back(type == "bytea");
            }
            create += ")";
            PostgresParameters none;
            if (!run(create, none, PGRES_COMMAND_OK, failure)) return false;
            if (!copyRows(source, *sourceTable, columns, binary, table, failure)) return false;
            return readColumns(table, failure);
        });
        if (!made) {
            error = "cannot make the table " + table.key + " on the server from " + table.label + ": " + failure;
            return false;
        }
        return true;
    }

    bool copyRows(SqliteDatabase& source, const std::string& sourceTable,
                  const std::vector<SqliteDatabase::Column>& columns, const std::vector<bool>& binary,
                  const StoredTable& table, std::string& failure) {
        std::string select = "SELECT rowid";
        // The row id is copied as a column of its own and takes the first place. With columns A
        // and B the insert names rowid, A, B with $1, $2, $3, read from source columns 0, 1, 2.
        std::string names = "rowid";
        std::string placeholders = "$1";
        for (std::size_t index = 0; index < columns.size(); ++index) {
            select += ", " + SqliteDatabase::quoteIdentifier(columns[index].name);
            names += ", " + quoted(columns[index].name);
            placeholders += ", $" + std::to_string(index + 2);
        }
        SqliteStatement rows = source.prepare(select + " FROM " + SqliteDatabase::quoteIdentifier(sourceTable) +
                                              " ORDER BY rowid");
        if (!rows.isValid()) {
            failure = source.lastError();
            return false;
        }
        const std::string insert = "INSERT INTO " + quoted(table.key) + " (" + names + ") VALUES (" + placeholders + ")";
        for (;;) {
            const SqliteStatement::Step step = rows.step();
            if (step == SqliteStatement::Step::done) break;
            if (step == SqliteStatement::Step::error) {
                failure = rows.lastError();
                return false;
            }
            PostgresParameters values;
            values.add(rows.column(0));
            for (std::size_t index = 0; index < columns.size(); ++index) {
                const int column = static_cast<int>(index + 1);
                // Values in a SQLite column need not have its declared type, so each one is
                // checked: a blob bound for a bytea column goes as bytes, everything else by its
                // value.
                if (binary[index] && rows.isBlob(column))
                    values.addBytes(rows.columnBlob(column));
                else
                    values.add(rows.column(column));
            }
            if (!run(insert, values, PGRES_COMMAND_OK, failure)) return false;
        }
        // Inserting explicit row ids does not move the bigserial sequence, so without this the
        // next new row would get 1 and clash with an imported one. The last argument, false, makes
        // the given number the next one handed out: 8 after a highest id of 7, and 1 for an empty
        // table.
        PostgresParameters name;
        // pg_get_serial_sequence parses its first argument as an identifier, so the quoted name is
        // passed as the value.
        name.add(Value(quoted(table.key)));
        return run("SELECT setval(pg_get_serial_sequence($1, 'rowid'), (SELECT coalesce(max(rowid), 0) + 1 FROM " +
                       quoted(table.key) + "), false)",
                   name, PGRES_TUPLES_OK, failure) != nullptr;
    }

    // May contain a password; the messages and place show it through withoutPassword.
    std::string uri_;
    std::filesystem::path seed_;
    PGconn* connection_ = nullptr;
    std::map<std::string, std::string> statements_;  // text → prepared name
    unsigned preparedCount_ = 0;
    // Keyed by the lower-case stem of the table file, which is also the server table's name.
    std::map<std::string, StoredTable> tables_;
    std::map<LockKey, int> locks_;  // the locks this session holds, with how often
    std::set<LockKey> lostLocks_;   // held before a lost connection, and taken by another since
};

}  // namespace

}  // namespace host

// C linkage keeps the symbol's name plain, so that dlsym finds it by postgresStoreEntryName; the
// two must change together.
extern "C" host::TableStore* olvaMakePostgresTableStore(const std::string& uri, const std::filesystem::path& seedDirectory,
                                                        std::string& error) {
    // The unique_ptr deletes the store, and finishes its connection, if connecting fails. On
    // success ownership passes to the caller as a bare pointer.
    auto store = std::make_unique<host::PostgresTableStore>(uri, seedDirectory);
    if (!store->connect(error)) return nullptr;
    return store.release();
}

// The entry has the type the host calls it by.
[[maybe_unused]] static host::MakePostgresTableStore* const entryAsCalled = &olvaMakePostgresTableStore;
