/*
 * Builds and edits small SQLite files holding an ovxIcons table of codes and pictures. A new table
 * is filled from a list of rows in one transaction, while later edits open their own connection to
 * the same file for each call. Both ways bind values through one helper, which decides how a
 * picture is stored. A failure to open, bind or run throws, so a test stops there instead of going
 * on with a half-made table.
 */
#include "ImageTables.h"

#include <stdexcept>

#include "host/services/SqliteDatabase.h"

namespace olva::test {

namespace {

void bindPictureOrValue(host::SqliteStatement& statement, int index, const host::Value& value) {
    const bool bound = value.isPicture() ? statement.bindBlob(index, value.asPicture()->pngBytes())
                                         : statement.bind(index, value);
    if (!bound) throw std::runtime_error("cannot bind a test value: " + statement.lastError());
}

// Uses readWrite, not readWriteCreate as in writeImageTable, because an edit is meant for a table
// that already exists.
host::SqliteDatabase openForChange(const std::filesystem::path& file) {
    host::SqliteDatabase database;
    if (!database.open(file, host::SqliteDatabase::Access::readWrite))
        throw std::runtime_error("cannot open " + file.string() + ": " + database.lastError());
    return database;
}

}  // namespace

host::Picture colourPicture(std::uint32_t argb) {
    const host::Picture pixels = host::Picture::fromPixels(1, 1, {argb});
    return *host::Picture::fromPng(pixels.pngBytes());
}

void writeImageTable(const std::filesystem::path& file, const std::vector<ImageRow>& rows) {
    // CREATE TABLE fails if ovxIcons already exists, so the old file goes first; removing a file
    // that is not there is no error.
    std::filesystem::remove(file);
    host::SqliteDatabase database;
    if (!database.open(file, host::SqliteDatabase::Access::readWriteCreate) ||
        !database.execute("CREATE TABLE ovxIcons (code INTEGER, picture BLOB)"))
        throw std::runtime_error("cannot make " + file.string() + ": " + database.lastError());
    const bool written = database.transaction([&] {
        auto insert = database.prepare("INSERT INTO ovxIcons VALUES (?1, ?2)");
        for (const ImageRow& row : rows) {
            // SQLite refuses new bindings on a statement that has run and was not reset.
            insert.reset();
            bindPictureOrValue(insert, 1, row.code);
            bindPictureOrValue(insert, 2, row.picture);
            if (!insert.run()) return false;
        }
        return true;
    });
    if (!written) throw std::runtime_error("cannot write " + file.string() + ": " + database.lastError());
}

void insertImageRow(const std::filesystem::path& file, const ImageRow& row) {
    auto database = openForChange(file);
    auto insert = database.prepare("INSERT INTO ovxIcons VALUES (?1, ?2)");
    bindPictureOrValue(insert, 1, row.code);
    bindPictureOrValue(insert, 2, row.picture);
    if (!insert.run()) throw std::runtime_error("cannot insert: " + insert.lastError());
}

void replaceImagePicture(const std::filesystem::path& file, std::int64_t code, const host::Picture& picture) {
    auto database = openForChange(file);
    // The picture is ?1 and the code ?2, the reverse of the inserts. Rows sharing the code all
    // change, and a code without rows still counts as success.
    auto update = database.prepare("UPDATE ovxIcons SET picture = ?1 WHERE code = ?2");
    bindPictureOrValue(update, 1, host::Value(picture));
    bindPictureOrValue(update, 2, host::Value(code));
    if (!update.run()) throw std::runtime_error("cannot update: " + update.lastError());
}

std::vector<ImageRow> rowsForItems(const std::vector<std::int16_t>& itemCodes) {
    const std::int16_t offsets[] = {1000, 3000, 5000, 7000, 9000};
    std::vector<ImageRow> rows;
    for (std::int16_t code : itemCodes)
        for (std::int16_t offset : offsets) {
            // The code itself becomes the colour, under full alpha: item 501 with offset 1000
            // gives 1501, or 0xFF0005DD. Different codes thus get pictures that can be told apart.
            const std::uint32_t shade = 0xFF000000u | static_cast<std::uint32_t>(code + offset);
            rows.push_back({host::Value(static_cast<std::int64_t>(code + offset)), host::Value(colourPicture(shade))});
        }
    return rows;
}

}  // namespace olva::test
