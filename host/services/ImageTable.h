#pragma once
// Image tables: the pictures of items under their image codes, in one SQLite file holding the
// table ovxIcons (code INTEGER, picture BLOB), rows in code order. A table is built from a
// folder of PNG pictures named by image code ("1502.png").

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

inline constexpr const char* imageTableName = "ovxIcons";
// Image codes are read as 16-bit signed whole numbers.
inline constexpr std::int64_t largestImageCode = 32767;

struct ImageTableRow {
    std::int64_t code = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ImageTableRow&) const = default;
};

// Builds tableFile from every file of folder, each of which must be a regular file holding a
// PNG picture named CODE.png with CODE from 0 to largestImageCode, one file per code, and no
// picture larger than a picture may be (host/api/Picture.h), all of them together within
// largestPictureSetPixels. The table is written to a temporary file beside tableFile, or beside
// the file its symbolic links lead to (the link is written through), and renamed over it at the
// end, so that a failure leaves tableFile as it was; a tableFile that is no regular file (a
// device, a folder) is refused and never replaced. The number of pictures written, or nothing
// with error naming the file and the fault.
std::optional<int> buildImageTable(const std::filesystem::path& folder, const std::filesystem::path& tableFile,
                                   std::string& error);

// The rows of an image table in table order, read from the picture headers; nothing with error
// when the file is no image table or a row holds no code or no PNG picture.
std::optional<std::vector<ImageTableRow>> listImageTable(const std::filesystem::path& tableFile, std::string& error);

// As listImageTable, and every picture decodes, every code is in range and appears once, and
// the pictures together stay within largestPictureSetPixels.
std::optional<std::vector<ImageTableRow>> checkImageTable(const std::filesystem::path& tableFile, std::string& error);

// What adding pictures to an existing table did.
struct ImageTableAddition {
    int added = 0;     // codes the table did not have
    int replaced = 0;  // codes whose picture was replaced
};

// Adds the pictures of folder (named as buildImageTable takes them) to the image table in
// tableFile, replacing the picture of every code the table has already, all in one
// transaction: either every picture is in the table afterwards or the table is as it was.
// Nothing, with error naming the file and the fault, when a picture or the table is refused.
std::optional<ImageTableAddition> addToImageTable(const std::filesystem::path& folder,
                                                  const std::filesystem::path& tableFile, std::string& error);

}  // namespace host
