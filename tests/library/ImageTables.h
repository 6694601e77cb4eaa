#pragma once
// Image tables for tests: SQLite files holding one table of image codes and pictures, made
// of tiny pictures of one colour each, or of rows of any values to show bad tables.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "host/api/Picture.h"
#include "host/api/Value.h"

namespace olva::test {

// A one-pixel picture of the colour (0xAARRGGBB), as PNG bytes read back by the host.
host::Picture colourPicture(std::uint32_t argb);

struct ImageRow {
    host::Value code;
    host::Value picture;  // a picture is stored as PNG bytes; anything else as it is
};

// Writes the table file (replacing it) with the rows in order.
void writeImageTable(const std::filesystem::path& file, const std::vector<ImageRow>& rows);
// Changes a table in place, as another program would while the library holds it open.
void insertImageRow(const std::filesystem::path& file, const ImageRow& row);
void replaceImagePicture(const std::filesystem::path& file, std::int64_t code, const host::Picture& picture);
// Every image code of the items: code + each of the five image offsets, one picture each.
std::vector<ImageRow> rowsForItems(const std::vector<std::int16_t>& itemCodes);

}  // namespace olva::test
