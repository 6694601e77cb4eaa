#pragma once
// A host on a virtual clock that runs the built forms: descriptions and pictures from the
// build tree's form path, modules from its module path, and a fresh copy of the
// demonstration data as the working directory. An observer writes down what the host shows,
// one line each, as a scripted session's transcript does, with the forms that close.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Runtime.h"
#include "support/ObjectOfClass.h"
#include "support/RecordingObserver.h"
#include "support/ScratchDirectory.h"

namespace forms::testing {

inline const std::filesystem::path buildTree = OLVA_TEST_BUILD_DIR;
inline const std::filesystem::path formPath = buildTree / "share/olva/forms";
inline const std::filesystem::path modulePath = buildTree / "lib/olva";
inline const std::filesystem::path demoData = buildTree / "share/olva/demo";

class FormsFixture : public ::testing::Test {
protected:
    FormsFixture() {
        std::filesystem::copy(demoData, workingDirectory(), std::filesystem::copy_options::recursive);
        start(modulePath);
    }
    ~FormsFixture() override { runtime_.reset(); }

    std::filesystem::path workingDirectory() const { return folder_ / "work"; }

    // Starts the host anew on a module path that holds the form modules but not olva_Lib.
    void startWithoutLibrary() {
        const auto modules = folder_ / "modules-without-library";
        std::filesystem::create_directories(modules);
        for (const auto& entry : std::filesystem::directory_iterator(modulePath))
            if (entry.path().stem() != "olva_Lib") std::filesystem::create_symlink(entry.path(), modules / entry.path().filename());
        start(modules);
    }

    host::FormInstance& open(std::string_view title) {
        std::string error;
        host::FormInstance* form = runtime_->openForm(title, error);
        if (form == nullptr) throw std::runtime_error("cannot open " + std::string(title) + ": " + error);
        return *form;
    }

    host::Object& object(host::FormInstance& form, std::string_view name) {
        host::Object* found = form.find(name);
        if (found == nullptr) throw std::runtime_error("no object " + std::string(name) + " on " + form.title());
        return *found;
    }

    static host::Point centreOf(const host::Object& object) {
        const host::Rect rect = object.pageRect();
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }

    void press(host::FormInstance& form, host::Point point, host::MouseButton button = host::MouseButton::left) {
        runtime_->pointerMove(form, point);
        runtime_->buttonDown(form, button);
    }
    void click(host::FormInstance& form, std::string_view name, host::MouseButton button = host::MouseButton::left) {
        press(form, centreOf(object(form, name)), button);
        runtime_->buttonUp(form, button);
    }
    void key(host::FormInstance& form, int vCharCode, bool shift = false) {
        runtime_->keyPress(form, vCharCode, "", {.shift = shift});
    }
    void focus(host::FormInstance& form, std::string_view name) { runtime_->focusObject(form, object(form, name)); }
    std::string focusName(host::FormInstance& form) { return form.focus() != nullptr ? form.focus()->name() : ""; }

    // The picture a bitmap shows.
    const host::Picture& pictureOf(host::FormInstance& form, std::string_view name) {
        return olva::test::objectAs<host::BitmapObject>(object(form, name)).picture();
    }
    // The note of where an object's picture came from: an image code, "stored" or "".
    std::string pictureTag(host::FormInstance& form, std::string_view name) { return pictureOf(form, name).tag(); }
    // A text object's text or a field's value.
    std::string textOf(host::FormInstance& form, std::string_view name) {
        const host::Object& found = object(form, name);
        const auto* field = found.as<host::FieldObject>();
        return field != nullptr ? field->value().toText() : found.text();
    }
    // An item's label: the text object inside it.
    std::string labelOf(host::FormInstance& form, std::string_view item) {
        const host::Object& found = object(form, item);
        return found.children().empty() ? std::string("(no label)") : found.children().front()->text();
    }
    // The names a table frame lists, in its order.
    std::vector<std::string> listedNames(host::FormInstance& form, std::string_view tableFrame) {
        const host::TableFrameData& frame = olva::test::objectAs<host::TableFrameObject>(object(form, tableFrame)).tableFrame();
        std::size_t nameColumn = 0;
        for (std::size_t column = 0; column < frame.columns.size(); ++column)
            if (frame.columns[column] == "Name") nameColumn = column;
        std::vector<std::string> names;
        for (const auto& row : frame.rows) names.push_back(row.values.at(nameColumn).toText());
        return names;
    }

    olva::test::ScratchDirectory folder_{"forms"};
    host::VirtualClock clock_{host::localMilliseconds(2024, 3, 5, 10, 30, 0)};
    olva::test::RecordingObserver observer_{{.closedForms = true}};
    std::unique_ptr<host::Runtime> runtime_;

private:
    void start(const std::filesystem::path& modules) {
        runtime_.reset();
        host::Settings settings;
        settings.formPath = formPath;
        settings.modulePath = modules;
        settings.workingDirectory = workingDirectory();
        runtime_ = std::make_unique<host::Runtime>(settings, clock_, observer_);
    }
};

}  // namespace forms::testing
