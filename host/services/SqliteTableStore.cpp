// The embedded table store: each table a ".db" file of the working directory holding one SQLite
// table. A file's connection and statements are kept while the file stays the same file (its
// inode); SQLite sees at every read what other connections wrote meanwhile, so a kept
// connection reads what the file enumeration or another form wrote.

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "host/api/Text.h"
#include "host/services/FileEnumeration.h"
#include "host/services/SqliteDatabase.h"
#include "host/services/TableStore.h"
#include "host/services/WorkingFiles.h"

namespace host {

namespace {

// Numbers the parameters from first, so placeholders(1, 3) gives "?1, ?2, ?3"; a count of 0 gives
// an empty text.
std::string placeholders(std::size_t first, std::size_t count) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) text += (index ? ", ?" : "?") + std::to_string(first + index);
    return text;
}

// A statement taken from the cache is reset when its user is done with it: one left mid-step
// would hold the file's read lock. Every use binds all its parameters anew.
class StatementUse {
public:
    explicit StatementUse(SqliteStatement& statement) : statement_(statement) {}
    // Runs on every way out of a scope, early error returns included. The statement itself belongs
    // to the OpenFile and lives on.
    ~StatementUse() { statement_.reset(); }
    // A copy would reset the statement a second time, perhaps while someone else is stepping
    // through it.
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    SqliteStatement* operator->() { return &statement_; }
    SqliteStatement& operator*() { return statement_; }

private:
    SqliteStatement& statement_;
};

// One opened table file with what is kept for it. openFile fills in everything but shape.key,
// which find sets before it hands the shape out.
struct OpenFile {
    std::filesystem::path file;
    dev_t device = 0;
    ino_t inode = 0;
    // Declared before statements and reads: members are destroyed in reverse order, so the
    // prepared statements go before the connection they belong to.
    SqliteDatabase database;
    std::string sqlName;  // the SQLite table inside the file
    StoredTable shape;
    // Keyed by the full SQL text. A map's entries stay where they are as others are added, so
    // updateRow can hold its UPDATE while it fetches "SELECT changes()".
    std::map<std::string, SqliteStatement, std::less<>> statements;

    SqliteStatement* statement(const std::string& sql, std::string& error) {
        auto found = statements.find(sql);
        if (found == statements.end()) {
            SqliteStatement prepared = database.prepare(sql);
            // A text that does not compile is not kept, so the next call compiles it again and
            // reports a fresh reason.
            if (!prepared.isValid()) {
                error = shape.label + ": " + database.lastError();
                return nullptr;
            }
            found = statements.emplace(sql, std::move(prepared)).first;
        }
        return &found->second;
    }

    // The statement that reads columns of rows in range, limit of them: kept by what it reads,
    // so that reading another note again costs no text of SQL made and looked up.
    SqliteStatement* readStatement(const std::vector<std::string>& columns, const std::optional<RowRange>& range,
                                   std::size_t limit, std::string& error) {
        // Only a view for comparing; it stays empty when there is no range.
        const std::string_view rangeColumn = range ? std::string_view(range->column) : std::string_view();
        for (ReadStatement& read : reads) {
            // The order of the columns counts, because values come back in that order. The range's
            // bounds are no part of the match: they are bound at each use, so another low and high
            // reuse the same statement.
            if (read.columns == columns && read.ranged == range.has_value() && read.rangeColumn == rangeColumn &&
                read.limit == limit)
                return &read.statement;
        }
        // For columns A and B, a range on N and limit 1 this makes: SELECT rowid, "A", "B" FROM
        // "T" WHERE "N" BETWEEN ?1 AND ?2 ORDER BY rowid LIMIT 1. The rowid comes first, so
        // readRows finds it in column 0 even when no columns are asked for.
        std::string sql = "SELECT rowid";
        for (const std::string& column : columns) sql += ", " + quoted(column);
        sql += " FROM " + quoted(sqlName);
        // BETWEEN takes in both ends of the range.
        if (range) sql += " WHERE " + quoted(range->column) + " BETWEEN ?1 AND ?2";
        sql += " ORDER BY rowid";
        // A limit of 0 means every row.
        if (limit > 0) sql += " LIMIT " + std::to_string(limit);
        SqliteStatement prepared = database.prepare(sql);
        if (!prepared.isValid()) {
            error = shape.label + ": " + database.lastError();
            return nullptr;
        }
        // The range column is copied here, since rangeColumn only points into the caller's range.
        reads.push_back({columns, std::string(rangeColumn), range.has_value(), limit, std::move(prepared)});
        return &reads.back().statement;
    }

    std::string quoted(std::string_view name) const { return SqliteDatabase::quoteIdentifier(name); }

    struct ReadStatement {
        std::vector<std::string> columns;
        std::string rangeColumn;
        bool ranged = false;
        std::size_t limit = 0;
        SqliteStatement statement;
    };
    std::deque<ReadStatement> reads;  // a deque: a statement handed out stays where it is
};

// A table name as a form writes it, and what it stands for.
struct TableName {
    std::filesystem::path exactFile;  // the file of the name as written
    std::string key;                  // the file name in lower case: every spelling of it
};

// stat follows symbolic links, so a link to a regular file counts and status describes its target.
// The contents of status mean something to the caller only when this gives true.
bool isRegularFile(const std::filesystem::path& file, struct stat& status) {
    return ::stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// find opens a file and puts it in files_; readRows, writeRow and deleteRows only look it up there
// by the key of the StoredTable, so find must have succeeded for the table first.
// appendFileListing works from the name alone and needs no find.
class SqliteTableStore final : public TableStore {
public:
    SqliteTableStore(std::filesystem::path workingDirectory, Durability durability)
        : directory_(std::move(workingDirectory)), durability_(durability) {}

    // error is set only for failed; a name that could be a table but has no file gives missing
    // without a text.
    TableLookup find(std::string_view formTableName, StoredTable& table, std::string& error) override {
        const TableName* name = nameOf(formTableName);
        if (name == nullptr) {
            error = "\"" + std::string(formTableName) + "\" is no table name of the working directory";
            return TableLookup::failed;
        }
        // The file of the name as written is the one a form means when it exists (one look at
        // it, the case of every note switch); else the name in other letter case, or none.
        struct stat status {};
        const std::filesystem::path* file = &name->exactFile;
        std::optional<std::filesystem::path> otherSpelling;
        if (!isRegularFile(*file, status)) {
            otherSpelling = tableFileFor(directory_, formTableName);
            // The other spelling is looked at with stat too, because status must hold the device
            // and inode of the file that is really used.
            if (!otherSpelling || !isRegularFile(*otherSpelling, status)) {
                // The file is gone, so its kept connection goes too; otherwise it would hold the
                // deleted file open.
                files_.erase(name->key);
                return TableLookup::missing;
            }
            file = &*otherSpelling;
        }
        auto found = files_.find(name->key);
        // An inode number is unique only within its device, so both must match. A file replaced
        // under the same name, as by a rename over it, has another inode and is opened anew.
        if (found != files_.end() && found->second->device == status.st_dev && found->second->inode == status.st_ino) {
            table = found->second->shape;
            return TableLookup::found;
        }
        // The old entry must go before the new one comes: emplace leaves an existing key
        // untouched. It also means that a failed opening leaves nothing stale behind.
        if (found != files_.end()) files_.erase(found);
        auto opened = std::make_unique<OpenFile>();
        // On failure the half-filled OpenFile is dropped and not kept, so the next find tries
        // again.
        if (!openFile(*file, status, *opened, error)) return TableLookup::failed;
        // Set before the shape is copied out: fileOf finds the file again by this key in the
        // caller's copy.
        opened->shape.key = name->key;
        table = opened->shape;
        files_.emplace(name->key, std::move(opened));
        return TableLookup::found;
    }

    bool readRows(const StoredTable& table, const std::vector<std::string>& columns, const std::optional<RowRange>& range,
                  std::size_t limit, std::vector<StoredRow>& rows, std::string& error) override {
        // Cleared before anything can fail, so each failure leaves rows empty.
        rows.clear();
        OpenFile* file = fileOf(table, error);
        if (file == nullptr) return false;
        SqliteStatement* prepared = file->readStatement(columns, range, limit, error);
        if (prepared == nullptr) return false;
        StatementUse query(*prepared);
        // Without a range the statement has no parameters and nothing is bound.
        if (range && (!query->bind(1, range->low) || !query->bind(2, range->high))) {
            error = table.label + ": " + query->lastError();
            return false;
        }
        for (;;) {
            const SqliteStatement::Step step = query->step();
            // True with empty rows means that no row matched, which is no error.
            if (step == SqliteStatement::Step::done) return true;
            if (step == SqliteStatement::Step::error) {
                error = table.label + ": " + query->lastError();
                // Rows read before the failing step are dropped, so a caller sees a whole result
                // or none.
                rows.clear();
                return false;
            }
            StoredRow row;
            row.rowId = query->column(0).asWholeNumber().value_or(0);
            // Starts at 1 to pass over the rowid, so values[0] belongs to columns[0].
            for (int column = 1; column < query->columnCount(); ++column) row.values.push_back(query->column(column));
            rows.push_back(std::move(row));
        }
    }

    // Updates the row when rowId names one that is still there, else inserts a new one. If row 7
    // was deleted meanwhile, its UPDATE changes no row, the insert follows, and the new row's id
    // comes back in place of 7.
    std::optional<std::int64_t> writeRow(const StoredTable& table, std::optional<std::int64_t> rowId,
                                         const ColumnValues& assignments, const ColumnValues& newRowValues,
                                         std::string& error) override {
        OpenFile* file = fileOf(table, error);
        if (file == nullptr) return std::nullopt;
        std::optional<std::int64_t> written;
        std::string failure;
        // Update and insert share one transaction, so no other connection can write between
        // finding the row gone and adding it anew.
        const bool committed = file->database.transaction([&] {
            // Three outcomes: nothing is a failure and rolls back, true is an updated row, false
            // leads on to the insert. Without a rowId it is false from the start.
            const std::optional<bool> updated = rowId ? updateRow(*file, *rowId, assignments, failure) : false;
            if (!updated) return false;
            if (*updated) {
                written = rowId;
                return true;
            }
            written = insertRow(*file, assignments, newRowValues, failure);
            return written.has_value();
        });
        // committed decides, not written: written already holds an id when the commit itself
        // fails.
        if (!committed) {
            // failure stays empty when the work went well but the transaction could not begin or
            // commit; the reason is then the connection's.
            error = "Cannot save the edit in " + table.label + ": " +
                    (failure.empty() ? file->database.lastError() : failure);
            return std::nullopt;
        }
        return written;
    }

    // Empties the table but keeps the table and its file; a table that is already empty gives
    // true.
    bool deleteRows(const StoredTable& table, std::string& error) override {
        OpenFile* file = fileOf(table, error);
        if (file == nullptr) return false;
        const bool deleted =
            file->database.transaction([&] { return file->database.execute("DELETE FROM " + file->quoted(file->sqlName)); });
        if (!deleted) error = "Cannot empty " + table.label + ": " + file->database.lastError();
        return deleted;
    }

    int appendFileListing(const std::filesystem::path& directory, std::string_view pattern,
                          std::string_view formTableName, std::string& error) override {
        const std::optional<std::filesystem::path> file = tableFileFor(directory_, formTableName);
        if (!file) {
            error = "\"" + std::string(formTableName) + "\" is no table name of the working directory";
            return -1;
        }
        // The listing gets the file's path, not the connection kept in files_.
        return enumerateFiles(directory, pattern, *file, &error, durability_);
    }

    // One person works on the files of one data directory: every lock is theirs.
    RowLock lockRow(const StoredTable&, std::int64_t, std::string&) override { return RowLock::held; }
    // Nothing to release, since lockRow takes nothing.
    void unlockRow(const StoredTable&, std::int64_t) override {}
    RowLock holdsRow(const StoredTable&, std::int64_t, std::string&) override { return RowLock::held; }

    std::string place() const override { return directory_.string(); }

private:
    bool openFile(const std::filesystem::path& file, const struct stat& status, OpenFile& opened, std::string& error) {
        opened.file = file;
        opened.device = status.st_dev;
        opened.inode = status.st_ino;
        opened.shape.label = file.filename().string();
        // A file that cannot be opened for writing is still opened for reading; edits to it then
        // fail when they are tried. Neither access creates a file, so one that vanishes after
        // find's look is not replaced by an empty database.
        if (!opened.database.open(file, SqliteDatabase::Access::readWrite, durability_) &&
            !opened.database.open(file, SqliteDatabase::Access::readOnly, durability_)) {
            error = opened.shape.label + ": " + opened.database.lastError();
            return false;
        }
        const std::optional<std::string> name = opened.database.firstTable();
        if (!name) {
            error = opened.shape.label + " holds no table";
            return false;
        }
        opened.sqlName = *name;
        // Read once, at opening; find hands out this list for as long as the file stays the same.
        for (const SqliteDatabase::Column& column : opened.database.columns(*name)) opened.shape.columns.push_back(column.name);
        return true;
    }

    // The names forms have used, kept: a form names the same few tables again and again.
    const TableName* nameOf(std::string_view formTableName) {
        // The map's std::less<> lets the view be looked up without making a string, which matters
        // for a call made at every find.
        auto known = names_.find(formTableName);
        if (known != names_.end()) return &known->second;
        const std::optional<std::string> fileName = tableFileNameFor(formTableName);
        // A refused name is not kept, so it is checked again each time.
        if (!fileName) return nullptr;
        // Names whose file names differ only in letter case have their own entries here but the
        // same key, and so share one OpenFile.
        TableName name{directory_ / *fileName, lower(*fileName)};
        return &names_.emplace(std::string(formTableName), std::move(name)).first->second;
    }

    // Looks only in files_ and not at the disk; whether the file is still the same one is checked
    // in find.
    OpenFile* fileOf(const StoredTable& table, std::string& error) {
        auto found = files_.find(table.key);
        if (found != files_.end()) return found->second.get();
        error = table.label + " is not open";
        return nullptr;
    }

    // True when the row was there and is updated, false when it is gone; nothing on failure.
    static std::optional<bool> updateRow(OpenFile& file, std::int64_t rowId, const ColumnValues& assignments,
                                         std::string& failure) {
        // The values take ?1 to ?n and the rowid ?n+1. Two assignments give: UPDATE "T" SET "A" =
        // ?1, "B" = ?2 WHERE rowid = ?3. At least one assignment is needed, as an empty SET list
        // does not compile.
        std::string sql = "UPDATE " + file.quoted(file.sqlName) + " SET ";
        for (std::size_t index = 0; index < assignments.size(); ++index)
            sql += (index ? ", " : "") + file.quoted(assignments[index].first) + " = ?" + std::to_string(index + 1);
        sql += " WHERE rowid = ?" + std::to_string(assignments.size() + 1);
        SqliteStatement* prepared = file.statement(sql, failure);
        if (prepared == nullptr) return std::nullopt;
        StatementUse update(*prepared);
        for (std::size_t index = 0; index < assignments.size(); ++index)
            update->bind(static_cast<int>(index + 1), assignments[index].second);
        update->bind(static_cast<int>(assignments.size() + 1), Value(rowId));
        if (!update->run()) {
            failure = update->lastError();
            return std::nullopt;
        }
        // changes() tells of the last finished write on this connection, so it must be asked right
        // after the UPDATE has run to its end. A row given the values it already had still counts
        // as 1, so it is not taken for a missing row.
        SqliteStatement* changes = file.statement("SELECT changes()", failure);
        if (changes == nullptr) return std::nullopt;
        StatementUse count(*changes);
        if (count->step() != SqliteStatement::Step::row) {
            failure = count->lastError();
            return std::nullopt;
        }
        return count->column(0).asWholeNumber().value_or(0) > 0;
    }

    static std::optional<std::int64_t> insertRow(OpenFile& file, const ColumnValues& assignments,
                                                 const ColumnValues& newRowValues, std::string& failure) {
        // The edit's own values win and newRowValues only fills the columns it leaves out: Text =
        // "x" with extras text = "" and Id = 5 inserts Text = "x" and Id = 5.
        ColumnValues values = assignments;
        for (const auto& extra : newRowValues) {
            const bool alreadySet = std::any_of(values.begin(), values.end(), [&](const auto& value) {
                // SQLite ignores letter case in column names, so a plain comparison would let one
                // column into the INSERT twice.
                return lower(value.first) == lower(extra.first);
            });
            if (!alreadySet) values.push_back(extra);
        }
        std::string names;
        // The names, the placeholders and the bindings below all follow the order of values; that
        // order alone pairs a value with its column.
        for (std::size_t index = 0; index < values.size(); ++index)
            names += (index ? ", " : "") + file.quoted(values[index].first);
        SqliteStatement* prepared = file.statement(
            "INSERT INTO " + file.quoted(file.sqlName) + " (" + names + ") VALUES (" + placeholders(1, values.size()) + ")",
            failure);
        if (prepared == nullptr) return std::nullopt;
        StatementUse insert(*prepared);
        for (std::size_t index = 0; index < values.size(); ++index)
            insert->bind(static_cast<int>(index + 1), values[index].second);
        if (!insert->run()) {
            failure = insert->lastError();
            return std::nullopt;
        }
        // This id is kept per connection, so rows that other connections insert do not disturb it.
        SqliteStatement* lastRow = file.statement("SELECT last_insert_rowid()", failure);
        if (lastRow == nullptr) return std::nullopt;
        StatementUse last(*lastRow);
        if (last->step() != SqliteStatement::Step::row) {
            failure = last->lastError();
            return std::nullopt;
        }
        // If this gives nothing, writeRow takes it as a failure and rolls the insert back.
        return last->column(0).asWholeNumber();
    }

    std::filesystem::path directory_;
    Durability durability_;
    // By the lower-case file name, TableName::key. An entry leaves when find sees its file missing
    // or replaced, and its connection and statements go with it.
    std::map<std::string, std::unique_ptr<OpenFile>, std::less<>> files_;
    // By the name as the form wrote it. Entries are never removed, so the pointers that nameOf
    // gives stay good for the store's life.
    std::map<std::string, TableName, std::less<>> names_;
};

}  // namespace

// Letter case is ignored, as in SQLite. The index counts from 0 and is the place in columns, the
// table's own order; it fits a StoredRow's values only when the row was read with the columns in
// that order.
std::optional<std::size_t> StoredTable::columnIndex(std::string_view column) const {
    const std::string wanted = lower(column);
    for (std::size_t index = 0; index < columns.size(); ++index)
        if (lower(columns[index]) == wanted) return index;
    return std::nullopt;
}

// Opens no file yet: each table is opened by the first find that names it.
std::unique_ptr<TableStore> makeSqliteTableStore(std::filesystem::path workingDirectory, Durability durability) {
    return std::make_unique<SqliteTableStore>(std::move(workingDirectory), durability);
}

}  // namespace host
