// Makes the tables of the demonstration data directory:
//   NOTEBOOK.DB  table notebook (NoteNumber INTEGER, Note TEXT), one row per note of NOTES_JSON,
//                the lines of a note joined by "\r", the host's line break
//   FILE_DB.DB   table FILE_DB (Name TEXT, Size INTEGER, Modified TEXT), the table the host's
//                file enumeration writes, holding the form files of FILES_DIR, which is what
//                the file chooser lists first
//
//   olva_make_demo_data NOTES_JSON FILES_DIR OUT_DIR
//
// Each table is written to a temporary file and renamed over the old one at the end, so that a
// failure leaves the old table as it was. Exit status 0, or 1 with the reason on stderr.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Note {
    std::int64_t number;
    std::string text;
};

struct ListedFile {
    std::string name;
    std::int64_t size;
    std::string modified;
};

std::optional<std::vector<Note>> readNotes(const std::filesystem::path& file, std::string& error) {
    std::ifstream input(file);
    if (!input) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    const auto description = nlohmann::json::parse(input, nullptr, false);
    if (description.is_discarded() || !description.contains("notes") || !description["notes"].is_array()) {
        error = file.string() + ": no list of notes";
        return std::nullopt;
    }
    std::vector<Note> notes;
    for (const auto& entry : description["notes"]) {
        if (!entry.contains("number") || !entry["number"].is_number_integer() || !entry.contains("lines") ||
            !entry["lines"].is_array()) {
            error = file.string() + ": a note without a number or lines";
            return std::nullopt;
        }
        Note note{entry["number"].get<std::int64_t>(), {}};
        for (const auto& line : entry["lines"]) {
            if (!note.text.empty()) note.text += '\r';
            note.text += line.get<std::string>();
        }
        notes.push_back(std::move(note));
    }
    std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.number < b.number; });
    return notes;
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A form file: an extension of three letters, f, any letter, l.
bool isFormFile(const std::filesystem::path& file) {
    const std::string extension = lowerCase(file.extension().string());
    return extension.size() == 4 && extension[1] == 'f' && extension[3] == 'l';
}

std::string localTimeText(std::filesystem::file_time_type written) {
    const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        written - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::vector<ListedFile> formFiles(const std::filesystem::path& folder) {
    std::vector<ListedFile> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || !isFormFile(entry.path())) continue;
        files.push_back({entry.path().filename().string(), static_cast<std::int64_t>(entry.file_size()),
                         localTimeText(entry.last_write_time())});
    }
    std::sort(files.begin(), files.end(),
              [](const ListedFile& a, const ListedFile& b) { return lowerCase(a.name) < lowerCase(b.name); });
    return files;
}

// An SQLite database being written; every statement of the table goes in one transaction.
class TableFile {
public:
    explicit TableFile(const std::filesystem::path& file) : file_(file) {
        std::filesystem::remove(file_);
        if (sqlite3_open(file_.string().c_str(), &database_) != SQLITE_OK) fail();
    }
    ~TableFile() { sqlite3_close(database_); }
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    void execute(const std::string& statement) {
        if (ok_ && sqlite3_exec(database_, statement.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail();
    }
    // Inserts one row; bind sets the statement's parameters.
    void insert(const std::string& statement, const std::function<void(sqlite3_stmt*)>& bind) {
        if (!ok_) return;
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(database_, statement.c_str(), -1, &prepared, nullptr) != SQLITE_OK) {
            fail();
            return;
        }
        bind(prepared);
        if (sqlite3_step(prepared) != SQLITE_DONE) fail();
        sqlite3_finalize(prepared);
    }
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    void fail() {
        ok_ = false;
        error_ = file_.string() + ": " + (database_ ? sqlite3_errmsg(database_) : "cannot be opened");
    }

    std::filesystem::path file_;
    sqlite3* database_ = nullptr;
    bool ok_ = true;
    std::string error_;
};

bool writeNotebook(const std::vector<Note>& notes, const std::filesystem::path& file, std::string& error) {
    TableFile table(file);
    table.execute("BEGIN");
    table.execute("CREATE TABLE notebook (NoteNumber INTEGER, Note TEXT)");
    for (const auto& note : notes) {
        table.insert("INSERT INTO notebook (NoteNumber, Note) VALUES (?, ?)", [&note](sqlite3_stmt* statement) {
            sqlite3_bind_int64(statement, 1, note.number);
            sqlite3_bind_text(statement, 2, note.text.c_str(), -1, SQLITE_TRANSIENT);
        });
    }
    table.execute("COMMIT");
    error = table.error();
    return table.ok();
}

bool writeFileList(const std::vector<ListedFile>& files, const std::filesystem::path& file, std::string& error) {
    TableFile table(file);
    table.execute("BEGIN");
    table.execute("CREATE TABLE FILE_DB (Name TEXT, Size INTEGER, Modified TEXT)");
    for (const auto& listed : files) {
        table.insert("INSERT INTO FILE_DB (Name, Size, Modified) VALUES (?, ?, ?)", [&listed](sqlite3_stmt* statement) {
            sqlite3_bind_text(statement, 1, listed.name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(statement, 2, listed.size);
            sqlite3_bind_text(statement, 3, listed.modified.c_str(), -1, SQLITE_TRANSIENT);
        });
    }
    table.execute("COMMIT");
    error = table.error();
    return table.ok();
}

// Writes beside target and renames over it once the table is complete.
bool replaceTable(const std::filesystem::path& target,
                  const std::function<bool(const std::filesystem::path&, std::string&)>& write, std::string& error) {
    const std::filesystem::path temporary = target.string() + ".new";
    if (!write(temporary, error)) {
        std::filesystem::remove(temporary);
        return false;
    }
    std::error_code failure;
    std::filesystem::rename(temporary, target, failure);
    if (failure) error = target.string() + ": " + failure.message();
    return !failure;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: olva_make_demo_data NOTES_JSON FILES_DIR OUT_DIR\n";
        return 1;
    }
    const std::filesystem::path notesFile = argv[1], filesFolder = argv[2], outFolder = argv[3];
    std::string error;
    const auto notes = readNotes(notesFile, error);
    std::error_code failure;
    std::filesystem::create_directories(outFolder, failure);
    const bool written =
        notes &&
        replaceTable(outFolder / "NOTEBOOK.DB",
                     [&notes](const std::filesystem::path& file, std::string& why) { return writeNotebook(*notes, file, why); },
                     error) &&
        replaceTable(outFolder / "FILE_DB.DB",
                     [&filesFolder](const std::filesystem::path& file, std::string& why) {
                         return writeFileList(formFiles(filesFolder), file, why);
                     },
                     error);
    if (!written) {
        std::cerr << "olva_make_demo_data: " << error << "\n";
        return 1;
    }
    return 0;
}
