/*
 * Lists the regular files of one directory whose names match a wildcard pattern, and can append
 * that listing to a SQLite table. Both ways in refuse a pattern that could reach outside the
 * directory, then share one scan that filters and sorts the rows in memory. The writing path
 * finishes the scan first, then finds or creates the table and inserts the rows in a single
 * transaction. The helpers report failure by an empty optional and a reason text, which the
 * writing path turns into -1 and the caller's message.
 */
#include "host/services/FileEnumeration.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <optional>
#include <system_error>
#include <vector>

#include "host/api/Text.h"
#include "host/services/SqliteDatabase.h"

namespace host {

namespace {

// Folds ASCII letters only, whatever the locale; the bytes of a multi-byte UTF-8 character pass
// through and must match exactly.
char foldedCharacter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool isRefusedPattern(std::string_view pattern) {
    // The length 4 is given because the set ends in a NUL character, which a view made from the
    // bare literal would stop at. Two dots are refused wherever they stand, so "a..b" is refused
    // too.
    return pattern.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos ||
           pattern.find("..") != std::string_view::npos;
}

std::string localTimeText(std::filesystem::file_time_type time) {
    const auto systemTime = std::chrono::file_clock::to_sys(time);
    // The file clock may tick more finely than the system clock, so the time is cast to the system
    // clock's duration before to_time_t will take it.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(systemTime));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    char text[32];
    const auto length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

std::optional<std::vector<ListedFile>> listMatchingFiles(const std::filesystem::path& directory,
                                                         std::string_view pattern, std::string& error) {
    std::error_code failure;
    std::filesystem::directory_iterator entries(directory, failure);
    if (failure) {
        error = "cannot read the directory " + directory.string() + ": " + failure.message();
        return std::nullopt;
    }
    std::vector<ListedFile> files;
    for (const auto& entry : entries) {
        std::error_code entryFailure;
        // The test follows symbolic links, so a link to a regular file is listed. An entry whose
        // status cannot be read is passed over and does not fail the listing.
        if (!entry.is_regular_file(entryFailure)) continue;
        std::string name = entry.path().filename().string();
        if (!matchesFilePattern(pattern, name)) continue;
        ListedFile file;
        file.name = std::move(name);
        const auto size = entry.file_size(entryFailure);
        // A file whose size or time cannot be read keeps its row, with size 0 or an empty
        // Modified.
        file.size = entryFailure ? 0 : static_cast<std::int64_t>(size);
        const auto modified = entry.last_write_time(entryFailure);
        if (!entryFailure) file.modified = localTimeText(modified);
        files.push_back(std::move(file));
    }
    // Names that differ only in case are ordered by their exact bytes, "A.txt" before "a.txt", so
    // the order does not depend on how the directory was read.
    std::sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) {
        const std::string lowerA = lower(a.name), lowerB = lower(b.name);
        return lowerA != lowerB ? lowerA < lowerB : a.name < b.name;
    });
    return files;
}

// The table of the file to list into, made when there is none: its name and which of the
// listing's columns it has, in listing order.
struct ListingTable {
    std::string name;
    // Spelled as the table spells them; on success the first is the Name column.
    std::vector<std::string> columns;
};

// Runs inside the caller's transaction, so a table created here belongs to the same unit of work
// as its rows.
std::optional<ListingTable> listingTableOf(SqliteDatabase& database, const std::filesystem::path& tableFile,
                                           std::string& error) {
    auto table = database.firstTable();
    if (!table) {
        table = tableFile.stem().string();
        const std::string create = "CREATE TABLE " + SqliteDatabase::quoteIdentifier(*table) +
                                   " (Name TEXT, Size INTEGER, Modified TEXT)";
        if (!database.execute(create)) {
            error = tableFile.string() + ": cannot create the table: " + database.lastError();
            return std::nullopt;
        }
    }
    ListingTable listing{*table, {}};
    const auto existing = database.columns(*table);
    // Looping over the wanted names outside puts the result in listing order: a table with
    // Modified before Name still gives Name, Modified. That is why looking at the front alone
    // settles whether there is a Name column.
    for (std::string_view wanted : listingColumns) {
        for (const auto& column : existing)
            if (equalsNoCase(column.name, wanted)) listing.columns.push_back(column.name);
    }
    if (listing.columns.empty() || !equalsNoCase(listing.columns.front(), "Name")) {
        error = tableFile.string() + ": the table " + *table + " has no Name column";
        return std::nullopt;
    }
    return listing;
}

// Columns Name and Size give "(Name, Size) VALUES (?1, ?2)", each name quoted. The numbers start
// at 1 and follow table.columns, the order in which enumerateFiles binds its values.
std::string insertStatement(const ListingTable& table) {
    std::string columns, parameters;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (i > 0) {
            columns += ", ";
            parameters += ", ";
        }
        columns += SqliteDatabase::quoteIdentifier(table.columns[i]);
        parameters += "?" + std::to_string(i + 1);
    }
    return "INSERT INTO " + SqliteDatabase::quoteIdentifier(table.name) + " (" + columns + ") VALUES (" + parameters + ")";
}

}  // namespace

Value listedValue(const ListedFile& file, std::string_view column) {
    if (equalsNoCase(column, "Size")) return Value(file.size);
    if (equalsNoCase(column, "Modified")) return Value(file.modified);
    return Value(file.name);
}

std::optional<std::vector<ListedFile>> listFiles(const std::filesystem::path& directory, std::string_view pattern,
                                                 std::string& error) {
    if (isRefusedPattern(pattern)) {
        error = "refused pattern \"" + std::string(pattern) + "\": it may name files of this directory only";
        return std::nullopt;
    }
    return listMatchingFiles(directory, pattern, error);
}

bool matchesFilePattern(std::string_view pattern, std::string_view name) {
    // Greedy matching with one step back to the last "*": linear for the patterns people type.
    std::size_t p = 0, n = 0;
    // On a mismatch the last "*" takes one more character and matching resumes after it. With
    // "*.db" and "a.x.db", the first dot matches but "d" fails on "x"; the star then grows to
    // "a.x" and the rest fits.
    std::optional<std::size_t> starAt;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || foldedCharacter(pattern[p]) == foldedCharacter(name[n]))) {
            ++p;
            ++n;
        } else if (starAt) {
            p = *starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Pattern left over after trailing stars means the name ended too soon: "a?" does not match
    // "a".
    return p == pattern.size();
}

int enumerateFiles(const std::filesystem::path& directory, std::string_view pattern,
                   const std::filesystem::path& tableFile, std::string* error, Durability durability) {
    std::string reason;
    const auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return -1;
    };
    if (isRefusedPattern(pattern))
        return fail("refused pattern \"" + std::string(pattern) + "\": it may name files of this directory only");

    // The listing is taken before the table file is opened, so that it shows the directory as
    // it was (without a journal file of the write that follows).
    const auto files = listMatchingFiles(directory, pattern, reason);
    if (!files) return fail(reason);

    // Must be asked before open, which creates the file; the clean-up after a failure relies on
    // the answer.
    std::error_code failure;
    const bool tableFileExisted = std::filesystem::exists(tableFile, failure);
    SqliteDatabase database;
    if (!database.open(tableFile, SqliteDatabase::Access::readWriteCreate, durability)) return fail(database.lastError());
    int added = 0;
    const bool written = database.transaction([&] {
        const auto table = listingTableOf(database, tableFile, reason);
        if (!table) return false;
        SqliteStatement insert = database.prepare(insertStatement(*table));
        if (!insert.isValid()) {
            reason = database.lastError();
            return false;
        }
        for (const auto& file : *files) {
            // The statement is compiled once and run per file; SQLite takes new bindings only
            // after a reset.
            insert.reset();
            for (std::size_t i = 0; i < table->columns.size(); ++i)
                insert.bind(static_cast<int>(i + 1), listedValue(file, table->columns[i]));
            if (!insert.run()) {
                reason = tableFile.string() + ": " + insert.lastError();
                return false;
            }
            ++added;
        }
        return true;
    });
    if (!written) {
        // Closed first, so that the file is no longer open when it is removed.
        database.close();
        // Opening made an empty file where there was none; a failed listing leaves nothing.
        if (!tableFileExisted) std::filesystem::remove(tableFile, failure);
        return fail(reason.empty() ? tableFile.string() + ": " + database.lastError() : reason);
    }
    return added;
}

}  // namespace host
