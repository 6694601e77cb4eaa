/*
 * Runs a real Runtime inside a test and turns what it reports into lines of text that can be
 * compared. A test passes its methods as a function to openForm, which wraps it in a program,
 * registers that under a module name, writes a description naming the same module and has the
 * runtime open it. Simulated pointer and button input then reaches those methods, and the observer
 * collects what follows. The fixture owns the folder, clock, observer and runtime, and ends the
 * runtime before it removes the folder.
 */
#pragma once
// A host on a virtual clock with forms written into a temporary folder, their methods given
// by the test, and an observer that writes down what the host shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Runtime.h"

namespace host::testing {

// Each report becomes a line with a leading word for its sort, in the order the reports arrive, so
// one comparison checks both content and sequence.
class RecordingObserver : public Observer {
public:
    std::vector<std::string> lines;
    // Counted apart from the lines, so that repaints do not get in between the events a test
    // compares.
    int screenChanges = 0;

    void statusChanged(std::string_view text) override { lines.push_back("status " + std::string(text)); }
    void infoBox(std::string_view title, std::string_view text) override {
        lines.push_back("info " + std::string(title) + " | " + std::string(text));
    }
    void focusMoved(FormInstance&, std::string_view name) override { lines.push_back("focus " + std::string(name)); }
    void arrivalRefused(FormInstance&, std::string_view name) override {
        lines.push_back("refused " + std::string(name));
    }
    void formOpened(FormInstance& form) override { lines.push_back("open " + form.title()); }
    void formClosed(std::string_view title, std::uint16_t) override { lines.push_back("close " + std::string(title)); }
    void screenChanged(FormInstance&) override { ++screenChanges; }
};

// Lets a plain function serve as a form's program, so a test needs no class of its own for its
// methods.
class ProgramOfFunction : public FormProgram {
public:
    explicit ProgramOfFunction(std::function<void(MethodTable&)> install) : install_(std::move(install)) {}
    void install(MethodTable& methods) override { install_(methods); }

private:
    std::function<void(MethodTable&)> install_;
};

class RuntimeFixture : public ::testing::Test {
protected:
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders. The settings must be filled in before the Runtime is made from them.
    RuntimeFixture() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("olva_runtime_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "forms");
        std::filesystem::create_directories(folder_ / "work");
        settings_.formPath = folder_ / "forms";
        settings_.modulePath = folder_ / "modules";
        settings_.workingDirectory = folder_ / "work";
        runtime_ = std::make_unique<Runtime>(settings_, clock_, observer_);
    }
    ~RuntimeFixture() override {
        // The runtime goes first, while its folder and the observer it reports to still exist.
        runtime_.reset();
        std::filesystem::remove_all(folder_);
    }

    // Writes the description file name.json.
    std::filesystem::path writeForm(const std::string& name, const nlohmann::json& description) {
        std::filesystem::path file = folder_ / "forms" / (name + ".json");
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the runtime reads it.
        std::ofstream(file) << description.dump(2);
        return file;
    }

    // A form of the given objects whose methods install installs.
    FormInstance* openForm(const std::string& name, nlohmann::json objects,
                           std::function<void(MethodTable&)> install = [](MethodTable&) {}) {
        // The function is captured by value, because the factory outlives this call. The program
        // has to be provided before the form that names its module is opened.
        runtime_->provideProgram("module_" + name, [install](Host&) {
            return std::make_unique<ProgramOfFunction>(install);
        });
        writeForm(name, {{"title", name}, {"module", "module_" + name}, {"page", {{"width", 6000}, {"height", 4000}}},
                         {"objects", std::move(objects)}});
        std::string error;
        FormInstance* form = runtime_->openForm(name, error);
        EXPECT_NE(form, nullptr) << error;
        return form;
    }

    // The name must be that of an object on the form: a missing one fails the test, but the
    // reference is still taken.
    Object& object(FormInstance& form, std::string_view name) {
        Object* found = form.find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    // The centre of an object on the page.
    static Point centreOf(const Object& object) {
        // A rectangle at 300, 300 of 1500 by 900 gives the point 1050, 750.
        Rect rect = object.pageRect();
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }

    void click(FormInstance& form, const Object& target) {
        // The button calls take no position, so the pointer has to be over the target first.
        runtime_->pointerMove(form, centreOf(target));
        runtime_->buttonDown(form, MouseButton::left);
        runtime_->buttonUp(form, MouseButton::left);
    }

    std::filesystem::path folder_;
    Settings settings_;
    VirtualClock clock_{localMilliseconds(2024, 3, 5, 10, 30, 0)};
    RecordingObserver observer_;
    // Declared after the clock and the observer it is given, so that it is destroyed before them.
    std::unique_ptr<Runtime> runtime_;
};

// A method that writes "OBJECT.EVENT" (with " pre" in the pre-filter) into a log.
inline std::function<void(Event&)> logging(std::vector<std::string>& log, std::string label) {
    // The log is held by reference and must outlive the form that has the method; the label is
    // copied.
    return [&log, label](Event& event) {
        log.push_back(label + "." + event.name() + (event.isPreFilter() ? " pre" : ""));
    };
}

}  // namespace host::testing
