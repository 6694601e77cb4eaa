/*
 * Builds, lists, checks and extends SQLite tables that hold PNG pictures under whole-number codes.
 * Both writing paths first read and check the whole source folder in memory, so a faulty picture
 * stops the work before the table file is touched. Building writes a fresh table beside the target
 * and renames it into place, while adding changes the existing file within one transaction.
 * Listing and checking share one row reader, whose stricter mode also tests code range, repeated
 * codes, total pixels and decoding. Failures come back as an empty result with the reason in the
 * error text.
 */
#include "host/services/ImageTable.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include "host/api/Picture.h"
#include "host/api/Text.h"
#include "host/services/RegularFiles.h"
#include "host/services/SqliteDatabase.h"

namespace host {

namespace {

struct SourcePicture {
    // Kept for messages only: it names the file at fault when a code is given twice or a row
    // cannot be written.
    std::filesystem::path file;
    std::vector<std::uint8_t> png;
};

// The digits a picture file is named by: "1502" of "1502.png" (".png" in any letter case);
// nothing when the name is not digits followed by ".png".
std::optional<std::string> codeDigitsOfFileName(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    constexpr std::string_view extension = ".png";
    // A name of just ".png" is refused here by the "<=", so the digits are not empty when they are
    // returned.
    if (name.size() <= extension.size() ||
        !equalsNoCase(std::string_view(name).substr(name.size() - extension.size()), extension))
        return std::nullopt;
    std::string digits = name.substr(0, name.size() - extension.size());
    // Only ASCII digits pass, so "-5.png" and "1 2.png" are refused and imageCodeOf can convert
    // the rest without meeting a sign or a blank.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return digits;
}

// The code the digits give when it is an image code (leading zeros allowed).
std::optional<std::int64_t> imageCodeOf(const std::string& digits) {
    // Digits that are all zeros have no significant one: "000" is code 0.
    const auto significant = digits.find_first_not_of('0');
    if (significant == std::string::npos) return 0;
    // The length is tested before the conversion, since std::stoll throws on a number too long for
    // it. For "0001502" the first significant digit is at 3, which leaves 4 digits and gives 1502.
    if (digits.size() - significant > 5) return std::nullopt;
    const std::int64_t code = std::stoll(digits.substr(significant));
    if (code > largestImageCode) return std::nullopt;
    return code;
}

// What a folder entry that is no regular file is, for the message that refuses it.
std::string kindOfEntry(const std::filesystem::directory_entry& entry) {
    std::error_code failure;
    // Two looks are needed: symlink_status sees the entry itself, status sees what a link leads
    // to. Only together do they tell a folder from a link to a folder.
    const auto own = entry.symlink_status(failure).type();
    const auto followed = entry.status(failure).type();
    if (own != std::filesystem::file_type::symlink) return fileTypeName(own);
    if (followed == std::filesystem::file_type::not_found) return "a symbolic link that leads nowhere";
    return "a symbolic link to " + fileTypeName(followed);
}

std::string pixelsOver(std::int64_t pixelCount) {
    return std::to_string(pixelCount) + " pixels, more than the " + std::to_string(largestPictureSetPixels) +
           " an image table may hold";
}

// Gives the pictures in ascending code order, or nothing at the first fault; a partly read folder
// is not returned.
std::optional<std::map<std::int64_t, SourcePicture>> readSourceFolder(const std::filesystem::path& folder,
                                                                      std::string& error) {
    std::error_code failure;
    if (!std::filesystem::is_directory(folder, failure)) {
        error = folder.string() + ": no folder";
        return std::nullopt;
    }
    // Every entry is a picture or a fault: a folder, a FIFO or a link to a device is refused by
    // name, never passed over in silence nor opened.
    std::vector<std::filesystem::path> files;
    // Keyed by path, so the entry named in the message is the first in path order, whatever order
    // the directory yields.
    std::map<std::filesystem::path, std::string> notRegular;
    // increment with an error code is used because "++" would throw. A failed step also ends the
    // loop, and the test after it tells that from a folder read to its end.
    for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        std::error_code entryFailure;
        // Follows links, so a symbolic link to a regular file counts as a picture file.
        if (entry->is_regular_file(entryFailure))
            files.push_back(entry->path());
        else
            notRegular.emplace(entry->path(), kindOfEntry(*entry));
    }
    if (failure) {
        error = folder.string() + ": " + failure.message();
        return std::nullopt;
    }
    if (!notRegular.empty()) {
        const auto& [file, kind] = *notRegular.begin();
        error = file.string() + ": " + kind + ", not a regular file (a folder of pictures holds only CODE.png files)";
        return std::nullopt;
    }
    std::sort(files.begin(), files.end());  // so that the first fault reported is always the same

    std::map<std::int64_t, SourcePicture> pictures;
    std::int64_t pixelCount = 0;
    for (const auto& file : files) {
        const auto digits = codeDigitsOfFileName(file);
        if (!digits) {
            error = file.string() + ": the name is no image code (CODE.png, CODE a whole number)";
            return std::nullopt;
        }
        const auto code = imageCodeOf(*digits);
        if (!code) {
            error = file.string() + ": image code " + *digits + " is outside 0 to " + std::to_string(largestImageCode);
            return std::nullopt;
        }
        // Different names can give one code: "007.png" and "7.png" are both 7. The files are
        // sorted, so "7.png" is the one reported, as already given by "007.png".
        if (auto earlier = pictures.find(*code); earlier != pictures.end()) {
            error = file.string() + ": image code " + std::to_string(*code) + " is also given by " +
                    earlier->second.file.string();
            return std::nullopt;
        }
        std::string fault;
        auto picture = Picture::fromPngFile(file.string(), fault);
        if (!picture) {
            error = file.string() + ": " + fault;
            return std::nullopt;
        }
        pixelCount += picture->pixelCount();
        // The running total is tested before pixels() is asked for, so a set over the limit is
        // refused on its counts alone.
        if (pixelCount > largestPictureSetPixels) {
            error = file.string() + ": with this picture the pictures come to " + pixelsOver(pixelCount);
            return std::nullopt;
        }
        if (picture->pixels().empty()) {
            error = file.string() + ": no PNG picture (it does not decode)";
            return std::nullopt;
        }
        pictures.emplace(*code, SourcePicture{file, picture->pngBytes()});
    }
    return pictures;
}

// Expects a file that does not yet hold a table of this name, since CREATE TABLE fails on an
// existing one; buildImageTable passes an empty file just made.
bool writeImageTable(const std::filesystem::path& file, const std::map<std::int64_t, SourcePicture>& pictures,
                     std::string& error) {
    SqliteDatabase database;
    if (!database.open(file, SqliteDatabase::Access::readWriteCreate)) {
        error = database.lastError();
        return false;
    }
    const bool written = database.transaction([&] {
        // The code is the row's key: the table is kept in code order and searched by it.
        if (!database.execute(std::string("CREATE TABLE ") + imageTableName +
                              " (code INTEGER PRIMARY KEY, picture BLOB NOT NULL)"))
            return false;
        // Prepared after the table is created, because SQLite looks up table and column names when
        // it compiles a statement.
        SqliteStatement insert =
            database.prepare(std::string("INSERT INTO ") + imageTableName + " (code, picture) VALUES (?1, ?2)");
        for (const auto& [code, picture] : pictures) {
            insert.reset();
            if (!insert.bind(1, Value(code)) || !insert.bindBlob(2, picture.png) || !insert.run()) {
                error = picture.file.string() + ": " + insert.lastError();
                return false;
            }
        }
        return true;
    });
    // A row that fails has already named its picture file; other failures leave error empty and
    // take the database's own message.
    if (!written && error.empty()) error = file.string() + ": " + database.lastError();
    return written;
}

// The file a table is written to: tableFile itself, or the file its symbolic links lead to, so
// that a link is written through rather than replaced. Nothing with error when that file exists
// and is no regular file (a device, a folder, a FIFO): such a file is never replaced.
std::optional<std::filesystem::path> fileToWrite(const std::filesystem::path& tableFile, std::string& error) {
    constexpr int mostLinks = 40;
    std::filesystem::path target = tableFile;
    // The bound ends a circle of links, such as a to b to a, with an error. The loop looks at up
    // to 41 paths, which allows 40 links to be followed.
    for (int link = 0; link <= mostLinks; ++link) {
        std::error_code failure;
        const auto type = std::filesystem::symlink_status(target, failure).type();
        // Tested before failure, because looking up a missing path may set the error code as well,
        // and a missing target simply means that a new file is made.
        if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::regular) return target;
        if (failure) {
            error = tableFile.string() + ": " + failure.message();
            return std::nullopt;
        }
        if (type != std::filesystem::file_type::symlink) {
            error = tableFile.string() + ": " + (link == 0 ? "is " : "leads to " + target.string() + ", ") +
                    fileTypeName(type) + ", not a regular file; an image table replaces only a regular file";
            return std::nullopt;
        }
        const auto destination = std::filesystem::read_symlink(target, failure);
        if (failure) {
            error = tableFile.string() + ": " + failure.message();
            return std::nullopt;
        }
        // A relative link counts from the folder of the link itself, not from the working
        // directory: "/a/t.db" leading to "../b/u.db" becomes "/a/../b/u.db".
        target = destination.is_absolute() ? destination : target.parent_path() / destination;
    }
    error = tableFile.string() + ": more than " + std::to_string(mostLinks) + " symbolic links on the way";
    return std::nullopt;
}

// A file name beside target that no one else uses, made with the file itself.
std::optional<std::filesystem::path> temporaryFileBeside(const std::filesystem::path& target, std::string& error) {
    // A bare file name has an empty parent path, hence ".". The temporary file has to be in the
    // target's own directory because rename does not work across file systems.
    const auto directory = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // mkstemp overwrites the six X's in place, so the pattern must be a writable string;
    // afterwards it holds the name of the file made.
    std::string pattern = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        error = target.string() + ": cannot write beside it in " + directory.string();
        return std::nullopt;
    }
    // Only the name is wanted from here on. SQLite opens the file by that name and takes an empty
    // file as an empty database.
    close(descriptor);
    return std::filesystem::path(pattern);
}

// mkstemp makes the file for its owner alone; the new table keeps the permissions of the one it
// replaces, or is as readable as any file made.
void givePermissions(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    using std::filesystem::perms;
    std::error_code failure;
    auto permissions = std::filesystem::status(target, failure).permissions();
    // With no target there are no permissions to copy, and the new table gets read and write for
    // its owner and read for others.
    if (failure || permissions == perms::unknown)
        permissions = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
    std::filesystem::permissions(temporary, permissions, failure);
}

// How far rows are examined: headers stops once a picture's width and height are known, decoded
// adds the checks on codes, on the pixel total and on the pixels themselves.
enum class Reading { headers, decoded };

std::optional<std::vector<ImageTableRow>> readImageTable(const std::filesystem::path& tableFile, Reading reading,
                                                         std::string& error) {
    SqliteDatabase database;
    std::error_code failure;
    if (!std::filesystem::is_regular_file(tableFile, failure)) {
        error = tableFile.string() + ": no such file";
        return std::nullopt;
    }
    if (!database.open(tableFile, SqliteDatabase::Access::readOnly)) {
        error = database.lastError();
        return std::nullopt;
    }
    const auto table = database.firstTable();
    if (!table || database.columns(*table).size() < 2) {
        error = tableFile.string() + ": no image table (a table with a code and a picture field)";
        return std::nullopt;
    }
    // The picture's size is read before the picture: an outsized one is refused unread.
    const auto fields = database.columns(*table);
    const std::string code = SqliteDatabase::quoteIdentifier(fields[0].name);
    const std::string picture = SqliteDatabase::quoteIdentifier(fields[1].name);
    // The loop below reads these results by position: 0 the code, 1 the picture, 2 whether it is
    // stored as a BLOB, 3 its length. Keep the two in step.
    const std::string select = "SELECT " + code + ", " + SqliteDatabase::columnUpTo(picture, largestPngBytes) +
                               ", typeof(" + picture + ") = 'blob', length(" + picture + ") FROM " +
                               SqliteDatabase::quoteIdentifier(*table);
    SqliteStatement rows = database.prepare(select + " ORDER BY rowid");
    // A view or a table made WITHOUT ROWID has no rowid to sort by, so that statement does not
    // compile; the rows are then read in whatever order SQLite gives.
    if (!rows.isValid()) rows = database.prepare(select);

    std::vector<ImageTableRow> result;
    std::set<std::int64_t> codes;
    std::int64_t pixelCount = 0;
    // Ends only from inside, on the last row or on a fault. Rows are counted from 1 because the
    // number goes into messages.
    for (int rowNumber = 1;; ++rowNumber) {
        const auto step = rows.step();
        if (step == SqliteStatement::Step::error) {
            error = tableFile.string() + ": " + rows.lastError();
            return std::nullopt;
        }
        if (step == SqliteStatement::Step::done) break;
        const std::string where = tableFile.string() + ", row " + std::to_string(rowNumber);
        const Value code = rows.column(0);
        if (!code.isWholeNumber()) {
            error = where + ": field 1 is no image code";
            return std::nullopt;
        }
        const std::int64_t number = *code.asWholeNumber();
        // Tested before the BLOB check so that an outsized picture is refused with its size. The
        // BLOB flag is needed because length() counts bytes for a BLOB but characters for text.
        if (rows.column(2).asWholeNumber() == 1 && rows.column(3).asWholeNumber() > std::int64_t(largestPngBytes)) {
            error = where + " (code " + std::to_string(number) + "): field 2 is a PNG picture of " +
                    std::to_string(*rows.column(3).asWholeNumber()) + " bytes, more than the " +
                    std::to_string(largestPngBytes) + " a picture may have";
            return std::nullopt;
        }
        // The library takes only a BLOB as a picture: PNG bytes stored as text are none.
        if (!rows.isBlob(1)) {
            error = where + " (code " + std::to_string(number) + "): field 2 is no picture (a BLOB of PNG bytes)";
            return std::nullopt;
        }
        std::string fault;
        auto picture = Picture::fromPng(rows.columnBlob(1), fault);
        if (!picture) {
            error = where + " (code " + std::to_string(number) + "): field 2 is " + fault;
            return std::nullopt;
        }
        // Listing skips these checks, so it still shows rows whose code is out of range or
        // repeated.
        if (reading == Reading::decoded) {
            if (number < 0 || number > largestImageCode) {
                error = where + ": image code " + std::to_string(number) + " is outside 0 to " +
                        std::to_string(largestImageCode);
                return std::nullopt;
            }
            // insert reports false in second when the code is already in the set, which does
            // lookup and recording in one step.
            if (!codes.insert(number).second) {
                error = where + ": image code " + std::to_string(number) + " appears twice";
                return std::nullopt;
            }
            pixelCount += picture->pixelCount();
            if (pixelCount > largestPictureSetPixels) {
                error = where + " (code " + std::to_string(number) + "): with this picture the pictures come to " +
                        pixelsOver(pixelCount);
                return std::nullopt;
            }
            if (picture->pixels().empty()) {
                error = where + " (code " + std::to_string(number) + "): the picture does not decode";
                return std::nullopt;
            }
        }
        // Just the code and the dimensions are kept; the picture is let go at the end of each
        // pass, so the result stays small for a large table.
        result.push_back(ImageTableRow{number, picture->width(), picture->height()});
    }
    return result;
}

}  // namespace

// Returns the number of pictures written, which is 0 for an empty folder; checkImageTable refuses
// such a table. Until the rename, failures leave the target as it was and remove the temporary
// file if one was made.
std::optional<int> buildImageTable(const std::filesystem::path& folder, const std::filesystem::path& tableFile,
                                   std::string& error) {
    const auto pictures = readSourceFolder(folder, error);
    if (!pictures) return std::nullopt;
    const auto target = fileToWrite(tableFile, error);
    if (!target) return std::nullopt;
    const auto temporary = temporaryFileBeside(*target, error);
    if (!temporary) return std::nullopt;

    std::error_code failure;
    if (!writeImageTable(*temporary, *pictures, error)) {
        std::filesystem::remove(*temporary, failure);
        return std::nullopt;
    }
    // Done before the rename, so the table does not appear under its final name with the
    // owner-only permissions of the temporary file.
    givePermissions(*temporary, *target);
    // Looked at again just before the rename: whatever took the target's place meanwhile is
    // replaced only when it is a regular file.
    const auto typeNow = std::filesystem::symlink_status(*target, failure).type();
    if (typeNow != std::filesystem::file_type::not_found && typeNow != std::filesystem::file_type::regular) {
        error = tableFile.string() + ": " + target->string() + " became " + fileTypeName(typeNow) +
                " while the table was written, and is left as it is";
        std::filesystem::remove(*temporary, failure);
        return std::nullopt;
    }
    // On POSIX systems rename replaces the target in one step: another program opening that path
    // finds either the old table or the complete new one.
    std::filesystem::rename(*temporary, *target, failure);
    if (failure) {
        error = tableFile.string() + ": " + failure.message();
        std::filesystem::remove(*temporary, failure);
        return std::nullopt;
    }
    // Fits an int: codes are distinct and have at most five significant digits, so there can be no
    // more than 100000 pictures.
    return static_cast<int>(pictures->size());
}

// A table without rows gives an empty list here, where checkImageTable gives an error.
std::optional<std::vector<ImageTableRow>> listImageTable(const std::filesystem::path& tableFile, std::string& error) {
    return readImageTable(tableFile, Reading::headers, error);
}

std::optional<std::vector<ImageTableRow>> checkImageTable(const std::filesystem::path& tableFile, std::string& error) {
    auto rows = readImageTable(tableFile, Reading::decoded, error);
    // A form's library refuses a table of no pictures as no image table at all.
    if (rows && rows->empty()) {
        error = tableFile.string() + ": the table holds no picture, and a form's library does not use it";
        return std::nullopt;
    }
    return rows;
}

namespace {

// The table of an image-table file and its two fields, as olva icons build makes them or as a
// table from elsewhere names them: the first two fields of the first table.
struct ImageTableFields {
    // The three names are stored already quoted as SQL identifiers, ready to be joined into a
    // statement, and must not be quoted again.
    std::string table;
    std::string code;
    std::string picture;
};

std::optional<ImageTableFields> imageTableFields(SqliteDatabase& database, const std::filesystem::path& file,
                                                 std::string& error) {
    const auto table = database.firstTable();
    // With no table the column list is left empty, so a missing table and one with too few columns
    // end in the same message.
    const auto columns = table ? database.columns(*table) : std::vector<SqliteDatabase::Column>{};
    if (columns.size() < 2) {
        error = file.string() + ": no image table (a table with a code and a picture field)";
        return std::nullopt;
    }
    return ImageTableFields{SqliteDatabase::quoteIdentifier(*table), SqliteDatabase::quoteIdentifier(columns[0].name),
                            SqliteDatabase::quoteIdentifier(columns[1].name)};
}

}  // namespace

std::optional<ImageTableAddition> addToImageTable(const std::filesystem::path& folder,
                                                  const std::filesystem::path& tableFile, std::string& error) {
    const auto pictures = readSourceFolder(folder, error);
    if (!pictures) return std::nullopt;
    std::error_code failure;
    if (!std::filesystem::is_regular_file(tableFile, failure)) {
        error = tableFile.string() + ": no such file (olva icons build makes a new table)";
        return std::nullopt;
    }
    SqliteDatabase database;
    // Opened without leave to create: adding needs an existing table, and making a new one is left
    // to buildImageTable.
    if (!database.open(tableFile, SqliteDatabase::Access::readWrite)) {
        error = database.lastError();
        return std::nullopt;
    }
    const auto fields = imageTableFields(database, tableFile, error);
    if (!fields) return std::nullopt;

    // Counted while the transaction runs, but returned only when it succeeded, so the counts
    // describe rows that were really written.
    ImageTableAddition addition;
    const bool written = database.transaction([&] {
        // Deleted and inserted rather than replaced: a table from elsewhere may not key its rows
        // by code, and may hold a code more than once.
        SqliteStatement find =
            database.prepare("SELECT 1 FROM " + fields->table + " WHERE " + fields->code + " = ?1 LIMIT 1");
        SqliteStatement remove =
            database.prepare("DELETE FROM " + fields->table + " WHERE " + fields->code + " = ?1");
        SqliteStatement insert = database.prepare("INSERT INTO " + fields->table + " (" + fields->code + ", " +
                                                  fields->picture + ") VALUES (?1, ?2)");
        // Every way out of the transaction says why, in the words of the statement that failed.
        const auto failed = [&](const SqliteStatement& statement) {
            error = tableFile.string() + ": " + statement.lastError();
            return false;
        };
        // Leaves error empty on purpose of the code after the transaction, which fills it from the
        // database's last error.
        if (!find.isValid() || !remove.isValid() || !insert.isValid()) return false;
        for (const auto& [code, picture] : *pictures) {
            // find may still be standing on its row from the pass before, and SQLite takes no new
            // bindings until a statement is reset.
            find.reset();
            remove.reset();
            insert.reset();
            if (!find.bind(1, Value(code))) return failed(find);
            const auto found = find.step();
            if (found == SqliteStatement::Step::error) return failed(find);
            // Counts codes, not rows: a code held by three rows adds 1 to replaced, and the DELETE
            // then removes all three before one row is inserted.
            ++(found == SqliteStatement::Step::row ? addition.replaced : addition.added);
            if (!remove.bind(1, Value(code)) || !remove.run()) return failed(remove);
            if (!insert.bind(1, Value(code)) || !insert.bindBlob(2, picture.png) || !insert.run()) {
                error = picture.file.string() + ": " + insert.lastError();
                return false;
            }
        }
        return true;
    });
    if (!written) {
        if (error.empty()) error = tableFile.string() + ": " + database.lastError();
        // An error that ends right after the file name means that the database had no message to
        // give, so a general one is added.
        if (error == tableFile.string() + ": ") error += "the table cannot be written (the file may be damaged)";
        return std::nullopt;
    }
    return addition;
}

}  // namespace host
