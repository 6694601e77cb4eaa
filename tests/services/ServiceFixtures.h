#pragma once
// Fixtures of the service tests: a host that only records what it is asked to do, a scratch
// directory that is removed afterwards, and pictures made in memory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/api/Host.h"
#include "host/api/Picture.h"
#include "host/api/Value.h"

namespace host {
// Values show in failure messages as their text and kind.
inline void PrintTo(const Value& value, std::ostream* out) {
    *out << (value.isAssigned() ? "\"" + value.toText() + "\"" : std::string("(unassigned)"))
         << (value.isText() ? " (text)" : value.isNumber() ? " (number)" : "");
}
}  // namespace host

namespace services_test {

// A host without forms: its working directory is given, its journal kept for the test.
class RecordingHost final : public host::Host {
public:
    explicit RecordingHost(std::filesystem::path workingDirectory = {}) : workingDirectory_(std::move(workingDirectory)) {}

    std::vector<std::string> journalLines;

    void message(std::string_view) override {}
    void msgInfo(std::string_view, std::string_view) override {}
    void beep() override {}
    void sleep(std::int32_t) override {}
    void delayScreenUpdates(bool) override {}
    host::TimeOfDay time() override { return host::TimeOfDay(); }
    host::Date today() override { return host::Date(2024, 1, 1); }
    std::filesystem::path workingDirectory() override { return workingDirectory_; }
    bool isFile(std::string_view) override { return false; }
    int enumFileList(std::string_view, std::string_view) override { return -1; }
    host::UIObject self() override { return host::UIObject(*this); }
    host::UIObject subject() override { return host::UIObject(*this); }
    host::Form currentForm() override { return host::Form(*this); }
    host::ModuleInstance* acquireModule(std::string_view) override { return nullptr; }
    void releaseModule(std::string_view) override {}
    void journal(std::string_view line) override { journalLines.emplace_back(line); }

private:
    std::filesystem::path workingDirectory_;
};

// A fresh directory under the system's temporary directory, removed with everything in it.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "olva-services-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }

    void write(std::string_view name, const std::string& content) const {
        std::ofstream(path_ / std::string(name), std::ios::binary) << content;
    }
    void write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream file(path_ / std::string(name), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> fileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

// An opaque picture of one colour, as PNG bytes.
inline std::vector<std::uint8_t> pngOfSize(int width, int height, std::uint32_t argb = 0xFF336699) {
    auto pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb);
    return host::Picture::fromPixels(width, height, std::move(pixels)).pngBytes();
}

}  // namespace services_test
