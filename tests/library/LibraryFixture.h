#pragma once
// A real host on a virtual clock in a fresh directory, with a library instance on it and an
// observer that records what the host shows. Forms are written into the directory as
// descriptions and opened without a module; the fixture installs on each the methods the
// library calls (ovxOperate, ovxRightClick, which record what they receive) and runs library
// steps inside a method of the form, as the form's own methods would.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/runtime/Clock.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Runtime.h"
#include "library/OvxLib.h"
#include "library/items/Instance.h"
#include "support/RecordingObserver.h"
#include "support/StateTables.h"
#include "support/ScratchDirectory.h"

namespace olva::test {

// What a form's ovxOperate received, read at the moment of the call.
struct OperateCall {
    std::string item;
    std::int16_t group = 0;
    std::int16_t type = 0;
    std::int16_t status = 0;
    std::int16_t level = 0;
    std::int16_t level1 = 0;
    std::int16_t level2 = 0;
    bool operator==(const OperateCall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const OperateCall& call);

class LibraryFixture : public ::testing::Test {
protected:
    LibraryFixture();
    ~LibraryFixture() override;

    // The working directory, which holds the tables and the form descriptions.
    const std::filesystem::path& directory() const { return directory_.path(); }
    std::filesystem::path imageTableFile() const { return directory_ / "ovxIcons.db"; }

    // Writes a description whose objects are the given JSON array elements and opens it.
    host::FormInstance& openForm(const std::string& title, const std::string& objectsJson);
    // Runs step inside a method of the form (self and the current form are the form), or of
    // one of its objects (self is that object; the form's methods are found up its containers).
    void inForm(host::FormInstance& form, const std::function<void()>& step, const std::string& ownerName = "");
    // A handle on an object of the form, bound as the form's own method would bind it.
    host::UIObject object(host::FormInstance& form, const std::string& nameOrPath);
    // The image code tag of the picture an object shows ("1502"), "stored" or "" for none.
    std::string shownCode(host::FormInstance& form, const std::string& name);
    // The paint batch as a journal line would list it (sorted, without regard to case).
    std::string batchText() const;
    // The library's state by the keys of its tables.
    StateTables tables() const { return StateTables(*lib); }

    host::VirtualClock clock{0};
    RecordingObserver observer{{.focusMoves = true}};
    std::unique_ptr<host::Runtime> runtime;
    std::unique_ptr<Instance> lib;

    // What the forms' ovxOperate and ovxRightClick received, in order.
    std::vector<OperateCall> operated;
    std::vector<std::string> rightClicked;
    // Runs inside ovxOperate, after the call was recorded: a form calling the library back.
    std::function<void()> duringOperate;

private:
    ScratchDirectory directory_{"library"};
};

}  // namespace olva::test
