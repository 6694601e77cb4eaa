/*
 * Prepares modules and scratch folders for the fuzz targets, and decodes input bytes; a failed
 * load, write or copy ends in require, which aborts the process, while a ByteReader that runs
 * short gives zeros or shorter text instead of failing.
 */
#include "fuzz/FuzzSupport.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace olva::fuzz {

void keepModulesLoaded() {
    // The handles are dropped because RTLD_NODELETE keeps a module mapped even after a later
    // dlclose.
    for (const auto& entry : std::filesystem::directory_iterator(modulePath))
        if (entry.path().extension() == ".so")
            require(dlopen(entry.path().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) != nullptr,
                    "the module " + entry.path().string() + " loads");
}

void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) require(false, "the input can be written to " + file.string());
}

void emptyFolder(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
}

void copyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code failure;
    do {
        // The copy has no overwrite option, so files left by an interrupted round would make the
        // next one fail.
        std::filesystem::remove_all(to);
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, failure);
    } while (failure == std::errc::interrupted);
    // Testing first builds the message only on failure; require's arguments are evaluated even
    // when the rule holds.
    if (failure) require(false, "the folder " + from.string() + " can be copied: " + failure.message());
}

std::map<std::string, std::string> folderContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Directories are skipped, so an extra empty one does not show in a comparison.
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Relative keys let copies in different places compare equal.
        contents[entry.path().lexically_relative(folder).string()] = std::move(bytes);
    }
    return contents;
}

void require(bool holds, std::string_view rule) {
    if (holds) return;
    // The precision bounds the print, as a string_view need not end in a null.
    std::fprintf(stderr, "broken rule: %.*s\n", static_cast<int>(rule.size()), rule.data());
    std::abort();
}

std::uint8_t ByteReader::byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
}

std::int32_t ByteReader::number() {
    // Gathered unsigned so that the top byte can fill the sign bit: FF FF FF FF gives -1, and 01
    // 02 at the input's end gives 513.
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= static_cast<std::uint32_t>(byte()) << shift;
    return static_cast<std::int32_t>(value);
}

// The view points into the input itself, so it must not outlive those bytes; asking for 10 with 3
// left gives 3.
std::string_view ByteReader::text(std::size_t length) {
    length = std::min(length, size_);
    std::string_view taken(reinterpret_cast<const char*>(data_), length);
    data_ += length;
    size_ -= length;
    return taken;
}

}  // namespace olva::fuzz
