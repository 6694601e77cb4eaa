#pragma once
// A host for tests of what the library reads from texts alone: it has no forms, shows
// nothing and answers every question with nothing.

#include "host/api/Host.h"

namespace olva::test {

class TextOnlyHost final : public host::Host {
public:
    void message(std::string_view) override {}
    void msgInfo(std::string_view, std::string_view) override {}
    void beep() override {}
    void sleep(std::int32_t) override {}
    void delayScreenUpdates(bool) override {}
    host::TimeOfDay time() override { return {}; }
    host::Date today() override { return {}; }
    std::filesystem::path workingDirectory() override { return {}; }
    bool isFile(std::string_view) override { return false; }
    int enumFileList(std::string_view, std::string_view) override { return -1; }
    host::UIObject self() override { return host::UIObject(*this); }
    host::UIObject subject() override { return host::UIObject(*this); }
    host::Form currentForm() override { return host::Form(*this); }
    host::ModuleInstance* acquireModule(std::string_view) override { return nullptr; }
    void releaseModule(std::string_view) override {}
    void journal(std::string_view) override {}
};

}  // namespace olva::test
