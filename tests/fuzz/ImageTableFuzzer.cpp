// Image tables are files from outside: any bytes at all. An input that begins as an SQLite file
// does is written as the table file as it stands; any other input is read as rows (a code and
// the bytes of its picture), written into a table, so that the pictures' bytes are fuzzed
// beneath a sound file. The table is read as the item library reads it when it opens, and as
// `olva icons list` and `olva icons check` read it. A table that the check passes is one the
// library takes whole, with a picture under each of its codes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <sqlite3.h>

#include "fuzz/FuzzSupport.h"
#include "host/runtime/Runtime.h"
#include "host/services/ImageTable.h"
#include "library/items/Instance.h"
#include "library/items/Lifecycle.h"

namespace {

struct TableScene {
    olva::test::ScratchDirectory folder{"fuzz-image-table"};
    std::filesystem::path work = folder / "work";
    std::filesystem::path table = work / "ovxIcons.db";
    // The forms' folder holds no image table of its own: the table under test is the working
    // directory's alone.
    std::filesystem::path forms = folder / "forms";

    TableScene() {
        std::filesystem::create_directories(work);
        std::filesystem::create_directories(forms);
    }
};

constexpr std::string_view sqliteHeader{"SQLite format 3\0", 16};

// Rows of [code: 4 bytes][length: 2 bytes][that many bytes of picture], least significant
// byte first; a length with its top bit set stores the bytes as text, not as a blob.
void writeRows(const std::filesystem::path& table, olva::fuzz::ByteReader input) {
    sqlite3* database = nullptr;
    olva::fuzz::require(sqlite3_open(table.c_str(), &database) == SQLITE_OK, "a scratch table opens");
    // A scratch file: written in one go, without a journal or waiting for the disk.
    sqlite3_exec(database, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
                 "CREATE TABLE ovxIcons (code INTEGER, picture BLOB)", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(database, "INSERT INTO ovxIcons VALUES (?, ?)", -1, &insert, nullptr);
    while (!input.empty()) {
        const std::int32_t code = input.number();
        const std::uint16_t length = static_cast<std::uint16_t>(input.byte() | (input.byte() << 8));
        const std::string_view bytes = input.text(length & 0x7FFF);
        sqlite3_bind_int64(insert, 1, code);
        if (length & 0x8000)
            sqlite3_bind_text(insert, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_blob(insert, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(database);
}

// Counts the information boxes the host shows.
class BoxCounter final : public host::Observer {
public:
    int boxes = 0;
    void infoBox(std::string_view, std::string_view) override { ++boxes; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TableScene scene;
    // SQLite may have left a journal of the table before: every input starts alone.
    olva::fuzz::emptyFolder(scene.work);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.starts_with(sqliteHeader))
        olva::fuzz::writeFile(scene.table, data, size);
    else
        writeRows(scene.table, olva::fuzz::ByteReader(data, size));

    std::string error;
    const auto listed = host::listImageTable(scene.table, error);
    const auto checked = host::checkImageTable(scene.table, error);

    host::VirtualClock clock{0};
    BoxCounter observer;
    host::Runtime runtime({scene.forms, scene.work, scene.work}, clock, observer);
    olva::Instance lib(runtime);
    olva::openLibrary(lib);
    olva::closeLibrary(lib);

    if (listed && listed->empty()) {
        // A table of no pictures shows nothing: check refuses it, and so does the library, in its one box.
        olva::fuzz::require(!checked, "check refuses a table of no pictures");
        olva::fuzz::require(!lib.olvaInitOkay && observer.boxes == 1, "a table of no pictures is refused in a box");
    } else if (checked) {
        olva::fuzz::require(listed && *listed == *checked, "a table that passes the check lists the same rows");
        olva::fuzz::require(lib.olvaInitOkay && observer.boxes == 0, "the library opens on a table that passes the check");
        olva::fuzz::require(lib.ovxImageArray.size() == checked->size(), "the library holds every code of the table");
    }
    if (!lib.olvaInitOkay) olva::fuzz::require(observer.boxes == 1, "a table the library refuses is told in a box");
    return 0;
}
