// Reading the files the host is handed: the whole content however it arrives, a limit that
// holds to the byte, and nothing but a regular file opened.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/services/RegularFiles.h"
#include "support/ScratchDirectory.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Bytes that differ from one place to the next, so that a piece read twice or left out shows.
std::string patterned(std::size_t size) {
    std::string content(size, '\0');
    for (std::size_t index = 0; index < size; ++index) content[index] = static_cast<char>(index * 7 + index / 251);
    return content;
}

TEST(RegularFilesTest, ReadsTheWholeFileUpToTheLimitAndNoFurther) {
    const olva::test::ScratchDirectory folder("regular-files");
    const struct {
        const char* what;
        std::size_t size;
        std::uintmax_t largest;
        bool read;
    } cases[] = {
        {"an empty file", 0, 10, true},
        {"a file of the largest size", 10, 10, true},
        {"a byte beyond the largest", 11, 10, false},
        {"a file of many reads", 300 * 1024 + 17, 1024 * 1024, true},
        {"a file of many reads beyond the largest", 300 * 1024 + 17, 300 * 1024, false},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.what);
        const fs::path file = folder / "file.bin";
        const std::string content = patterned(sample.size);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        std::string fault;
        const std::optional<std::string> read = readRegularFile(file, sample.largest, fault);
        ASSERT_EQ(read.has_value(), sample.read) << fault;
        if (read)
            EXPECT_TRUE(*read == content) << "read " << read->size() << " bytes of " << content.size();
        else
            EXPECT_EQ(fault, "holds more than " + std::to_string(sample.largest) + " bytes");
    }
}

TEST(RegularFilesTest, WhatIsNoRegularFileIsNotRead) {
    const olva::test::ScratchDirectory folder("regular-files");
    const fs::path fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* what;
        fs::path path;
        const char* fault;
    } cases[] = {
        {"missing", folder / "gone", "no such file"},
        {"a folder", folder.path(), "is a folder, not a regular file"},
        {"a FIFO", fifo, "is a FIFO, not a regular file"},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.what);
        std::string fault;
        EXPECT_FALSE(readRegularFile(sample.path, 1024, fault));
        EXPECT_EQ(fault, sample.fault);
    }
}

}  // namespace
}  // namespace host
