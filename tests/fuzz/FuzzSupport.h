#pragma once
// What the fuzzers share: where the built tree keeps the forms and the demonstration data, the
// scratch files an input is written to, and the check that stops a run on a broken rule.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "support/ScratchDirectory.h"

namespace olva::fuzz {

inline const std::filesystem::path buildTree = OLVA_FUZZ_BUILD_DIR;
inline const std::filesystem::path formPath = buildTree / "share/olva/forms";
inline const std::filesystem::path demoData = buildTree / "share/olva/demo";
inline const std::filesystem::path modulePath = buildTree / "lib/olva";

// libFuzzer counts the coverage of every module it has seen and cannot forget one: each module
// of the module path is loaded once for good, so that a host's closing never unloads it.
void keepModulesLoaded();

// Replaces the file with exactly these bytes.
void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);

// Empties the folder, leaving it in place.
void emptyFolder(const std::filesystem::path& folder);

// Makes to a copy of the folder from, with everything in it. libFuzzer's timer interrupts
// system calls now and then; an interrupted copy is begun again.
void copyFolder(const std::filesystem::path& from, const std::filesystem::path& to);

// The files of the folder, by their paths inside it, with their bytes: two folders with equal
// contents hold the same files, byte for byte.
std::map<std::string, std::string> folderContents(const std::filesystem::path& folder);

// Stops the run with the rule broken when holds is false: libFuzzer keeps the input that broke it.
void require(bool holds, std::string_view rule);

// The bytes of an input taken from the front, as the fuzzers decode their inputs into steps;
// once the bytes run out every take gives zeros.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return size_ == 0; }
    std::uint8_t byte();
    std::int32_t number();  // four bytes, least significant first
    std::string_view text(std::size_t length);  // up to length bytes

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace olva::fuzz
