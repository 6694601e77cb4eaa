#pragma once
// A host without forms, for code that needs the host's services but no form: it shows nothing,
// has no objects and loads no modules. Its working directory is the one the test gives; the
// journal lines it is sent are kept for the test to read.

#include <filesystem>
#include <string>
#include <vector>

#include "host/api/Host.h"

namespace olva::test {

class FormlessHost final : public host::Host {
public:
    explicit FormlessHost(std::filesystem::path workingDirectory = {}) : workingDirectory_(std::move(workingDirectory)) {}

    std::vector<std::string> journalLines;

    void message(std::string_view) override {}
    void msgInfo(std::string_view, std::string_view) override {}
    void beep() override {}
    void sleep(std::int32_t) override {}
    void delayScreenUpdates(bool) override {}
    host::TimeOfDay time() override { return {}; }
    host::Date today() override { return {}; }
    std::filesystem::path workingDirectory() override { return workingDirectory_; }
    bool isFile(std::string_view) override { return false; }
    int enumFileList(std::string_view, std::string_view) override { return -1; }
    host::UIObject self() override;
    host::UIObject subject() override;
    host::Form currentForm() override;
    host::ModuleInstance* acquireModule(std::string_view) override { return nullptr; }
    void releaseModule(std::string_view) override {}
    void journal(std::string_view line) override { journalLines.emplace_back(line); }

private:
    std::filesystem::path workingDirectory_;
};

}  // namespace olva::test
