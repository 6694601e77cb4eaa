// olva desk --watch: which changes of a form's files reopen it, when, and what the page is
// told when the new files cannot be used.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "host/desk/screen/DeskScreen.h"
#include "host/desk/FormWatcher.h"
#include "host/runtime/objects/FormInstance.h"
#include "support/FormEditions.h"

namespace host::desk {
namespace {

namespace fs = std::filesystem;

// Drives a form watcher by hand over a runtime with a real module and description in a scratch
// folder. No clock decides when a change has settled: it has once a second look finds it the same,
// so the usual path is to save, look twice, then check. The runtime reports to the observer, whose
// lines keep the order in which forms close, modules write their status and forms open, while
// refusals and new builds are read from the page's notice. Tests clear the lines after their
// preparation, so that a comparison covers only the step under test. The project tests put a build
// step in front of the same path.
class Lines final : public Observer {
public:
    std::vector<std::string> lines;
    void statusChanged(std::string_view text) override { lines.push_back("status " + std::string(text)); }
    void formOpened(FormInstance& form) override { lines.push_back("open " + form.title()); }
    void formClosed(std::string_view title, std::uint16_t) override { lines.push_back("close " + std::string(title)); }
};

// Starts every test with the form "Edited" open from the first edition of the module and a
// description whose box is "#first", already seen once by the watcher.
class FormWatcherTest : public ::testing::Test {
protected:
    FormWatcherTest() {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        folder_ = fs::temp_directory_path() / ("olva_watch_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "forms");
        fs::create_directories(folder_ / "work");
        settings_.formPath = folder_ / "forms";
        settings_.modulePath = folder_ / "forms";
        settings_.workingDirectory = folder_ / "work";
        olva::test::putEdition("first", folder_ / "forms" / "edition.so");
        save(description("#first"));
        runtime_ = std::make_unique<Runtime>(settings_, clock_, observer_);
        std::string error;
        EXPECT_NE(runtime_->openForm("Edited", error), nullptr) << error;
        watcher_.look(*runtime_);  // the form is watched from here on
        // Opening the form has already reported a status and an opening; they are dropped so that
        // tests start from an empty list.
        observer_.lines.clear();
    }
    ~FormWatcherTest() override {
        // Members outlive this body, so without the reset the runtime would still have its forms
        // open while their folder is deleted.
        runtime_.reset();
        fs::remove_all(folder_);
    }

    // The box name marks the text: a test saves a new name and then asks the open form for it, to
    // learn which description the form was opened from. "objects" is an array holding one object,
    // hence the extra pair of braces.
    static nlohmann::json description(const std::string& boxName) {
        return {{"title", "Edited"}, {"module", "edition"}, {"page", {{"width", 600}, {"height", 600}}},
                {"objects", {{{"class", "Box"}, {"name", boxName}, {"rect", {0, 0, 300, 300}}}}}};
    }
    // Written as an editor saves: a new file put in the place of the old one.
    void save(const nlohmann::json& text) { saveText(text.dump()); }
    void saveText(const std::string& text) {
        const fs::path file = folder_ / "forms" / "edited.json";
        // The stream is a temporary that is closed at the end of this statement, so the text is
        // complete before the rename puts it in place in one step. A look can't meet a
        // half-written description.
        std::ofstream(file.string() + ".saving") << text;
        fs::rename(file.string() + ".saving", file);
    }
    // Looked up on each call, because a reopened form is another instance and a pointer taken
    // earlier may be stale. Null when no such form is open.
    FormInstance* edited() { return runtime_->findForm("Edited"); }
    // A second form of the same module, opened.
    void writeOther() {
        nlohmann::json other = description("#other");
        other["title"] = "Other";
        std::ofstream(folder_ / "forms" / "other.json") << other.dump();
        std::string error;
        EXPECT_NE(runtime_->openForm("Other", error), nullptr) << error;
    }
    std::string notice() const { return page_.snapshot().notice; }

    fs::path folder_;
    Settings settings_;
    VirtualClock clock_{0};
    Lines observer_;
    PageState page_;
    // Must stay declared below page_: members are constructed in the order of their declaration,
    // and the watcher is given page_.
    FormWatcher watcher_{page_};
    std::unique_ptr<Runtime> runtime_;
};

TEST_F(FormWatcherTest, AChangedDescriptionReopensTheFormOnceItHasSettled) {
    watcher_.look(*runtime_);
    EXPECT_TRUE(observer_.lines.empty()) << "nothing changed";
    // The handle is kept as a number, since the instance itself is gone after the reopening.
    const std::uint16_t before = edited()->windowHandle();

    save(description("#second"));
    watcher_.look(*runtime_);
    EXPECT_TRUE(observer_.lines.empty()) << "a change is acted on once it has stayed for a look";
    watcher_.look(*runtime_);
    // The old form closes before the new one opens, and the module writes its status while the
    // form is being opened, so that line comes ahead of "open".
    EXPECT_EQ(observer_.lines, (std::vector<std::string>{"close Edited", "status first edition", "open Edited"}));
    ASSERT_NE(edited(), nullptr);
    EXPECT_NE(edited()->windowHandle(), before);
    EXPECT_NE(edited()->find("#second"), nullptr) << "opened from the new description";

    observer_.lines.clear();
    watcher_.look(*runtime_);
    watcher_.look(*runtime_);
    EXPECT_TRUE(observer_.lines.empty()) << "reopened once";
}

// Every round starts with a usable form open, saves one bad text, and ends by mending it, so the
// next round again starts from a usable form.
TEST_F(FormWatcherTest, ARefusedDescriptionLeavesTheFormOpenAndSaysWhyUntilItIsMended) {
    nlohmann::json unknownClass = description("#second");
    // Index 0 here is "object 1" in the expected message, which counts from one and adds the
    // object's name.
    unknownClass["objects"][0]["class"] = "Blob";
    nlohmann::json missingPicture = description("#second");
    missingPicture["objects"].push_back({{"class", "Bitmap"}, {"rect", {0, 0, 15, 15}}, {"picture", "gone.png"}});
    const struct {
        const char* fault;
        std::string text;
        const char* said;
    } cases[] = {
        {"not JSON", "{\"title\": ", "edited.json: not valid JSON"},
        {"an unknown class", unknownClass.dump(), "edited.json: object 1 (#second): unknown class \"Blob\""},
        {"a missing picture", missingPicture.dump(), "missing picture"},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.fault);
        FormInstance* before = edited();
        saveText(sample.text);
        watcher_.look(*runtime_);
        watcher_.look(*runtime_);
        // Comparing the pointers shows that the form was not closed and opened again, which a
        // search by title alone would not tell.
        EXPECT_EQ(edited(), before) << "the form open is the one from before";
        EXPECT_TRUE(observer_.lines.empty());
        // rfind with position 0 can match only at the start, so this checks the prefix; the reason
        // that follows it differs from case to case and is checked on the next line.
        EXPECT_EQ(notice().rfind("Edited not reopened, its new description is refused: ", 0), 0u) << notice();
        EXPECT_NE(notice().find(sample.said), std::string::npos) << notice();
        watcher_.look(*runtime_);
        EXPECT_TRUE(observer_.lines.empty()) << "the same refused files are not read again";

        save(description("#mended"));
        watcher_.look(*runtime_);
        watcher_.look(*runtime_);
        ASSERT_NE(edited(), nullptr);
        EXPECT_NE(edited()->find("#mended"), nullptr);
        // A usable description also takes the refusal off the page.
        EXPECT_EQ(notice(), "");
        observer_.lines.clear();
    }
}

TEST_F(FormWatcherTest, AFormThePersonClosedIsNotOpenedAgain) {
    runtime_->closeForm(*edited());
    // This look lets the watcher find the form closed before its description changes.
    watcher_.look(*runtime_);
    save(description("#second"));
    watcher_.look(*runtime_);
    watcher_.look(*runtime_);
    EXPECT_EQ(edited(), nullptr);
}

TEST_F(FormWatcherTest, AModuleBuiltAgainIsLoadedAnewWhenTheFormReopens) {
    olva::test::putEdition("second", folder_ / "forms" / "edition.so");
    watcher_.look(*runtime_);
    watcher_.look(*runtime_);
    // The description is untouched here, so the module file alone causes the reopening. The status
    // is written by the module's own code, so "second edition" shows that the new code ran and not
    // merely that the form was opened again.
    EXPECT_EQ(observer_.lines, (std::vector<std::string>{"close Edited", "status second edition", "open Edited"}));
}

TEST_F(FormWatcherTest, TwoFormsOfOneModuleBothRunItAnewAfterABuild) {
    writeOther();
    // The watcher has to see the second form open before the build; the lines from its opening are
    // then dropped.
    watcher_.look(*runtime_);
    observer_.lines.clear();
    // Copied out, because the instance it comes from does not survive the reopening.
    const std::string firstBuild = edited()->moduleBuild();
    olva::test::putEdition("second", folder_ / "forms" / "edition.so");
    watcher_.look(*runtime_);
    watcher_.look(*runtime_);
    // Both forms are closed before either is opened again, and each opening writes the status of
    // the new build.
    EXPECT_EQ(observer_.lines, (std::vector<std::string>{"close Edited", "close Other", "status second edition",
                                                         "open Edited", "status second edition", "open Other"}));
    const std::string label = moduleBuildLabel(*edited());
    EXPECT_NE(edited()->moduleBuild(), firstBuild);
    // The label is the module's file name and the first 12 characters of the build's
    // identification.
    EXPECT_EQ(label, "edition.so " + edited()->moduleBuild().substr(0, 12));
    EXPECT_EQ(notice(), "Edited now runs " + label + "; Other now runs " + label);
}

TEST_F(FormWatcherTest, AFormOpenedAfterTheBuildButBeforeTheReloadIsReopenedWithTheOthers) {
    olva::test::putEdition("second", folder_ / "forms" / "edition.so");
    watcher_.look(*runtime_);
    // Opened before the watcher saw the build settle: it runs the build loaded before.
    writeOther();
    watcher_.look(*runtime_);
    // The lines are not cleared after the second form opens, so they begin with its opening. It
    // reports the first edition although the file on disk is already the second, and the next
    // look, which finds the build settled, closes and reopens both.
    EXPECT_EQ(observer_.lines, (std::vector<std::string>{"status first edition", "open Other", "close Edited",
                                                         "close Other", "status second edition", "open Edited",
                                                         "status second edition", "open Other"}));
    EXPECT_EQ(runtime_->findForm("Other")->moduleBuild(), edited()->moduleBuild());
}

TEST_F(FormWatcherTest, AModuleThatNoLongerLoadsLeavesTheFormRunningItsBuildUntilItLoadsAgain) {
    const fs::path module = folder_ / "forms" / "edition.so";
    const std::string firstLabel = moduleBuildLabel(*edited());
    const struct {
        const char* fault;
        // The three ways differ in what happens to the file: the first puts a new file in its
        // place, the second cuts the very file the form was loaded from, the third leaves no file
        // at all. Code mapped straight from a file that is cut short would lose its pages, so the
        // second is the hardest on a running form.
        std::function<void()> damage;
        const char* said;
    } cases[] = {
        {"not a shared library", [&] { std::ofstream(module.string() + ".new") << "no shared library";
                                        fs::rename(module.string() + ".new", module); }, "module cannot be loaded"},
        {"truncated in place", [&] { fs::resize_file(module, 100); }, "module cannot be loaded"},
        {"taken away", [&] { fs::remove(module); }, "module not found"},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.fault);
        FormInstance* before = edited();
        sample.damage();
        watcher_.look(*runtime_);
        watcher_.look(*runtime_);
        EXPECT_EQ(edited(), before) << "the form open is the one from before";
        EXPECT_TRUE(observer_.lines.empty());
        // The same label is expected in every round, since each round ends by putting the first
        // edition back.
        EXPECT_EQ(notice().rfind("Edited keeps running " + firstLabel + ", its new module cannot be loaded: ", 0), 0u)
            << notice();
        EXPECT_NE(notice().find(sample.said), std::string::npos) << notice();

        // The old build still runs: its status line comes from its own code.
        runtime_->closeForm(*edited());
        std::string error;
        ASSERT_NE(runtime_->openForm("Edited", error), nullptr) << error;
        EXPECT_EQ(observer_.lines.back(), "open Edited");
        // Closing added a line of its own at the front, so the two lines of this opening are
        // counted from the end: the status is the last but one.
        EXPECT_EQ(observer_.lines.at(observer_.lines.size() - 2), "status first edition");
        // Lets the watcher take up the instance just opened before the module file is put right.
        watcher_.look(*runtime_);
        observer_.lines.clear();
        olva::test::putEdition("first", module);
        watcher_.look(*runtime_);
        watcher_.look(*runtime_);
        // Whatever the repaired module made the watcher do belongs to the preparation of the next
        // round and is not compared.
        observer_.lines.clear();
    }

    olva::test::putEdition("second", module);
    watcher_.look(*runtime_);
    watcher_.look(*runtime_);
    ASSERT_NE(edited(), nullptr);
    // After all the failures a module that loads is taken up in the usual way, and its notice
    // replaces the last complaint.
    EXPECT_EQ(observer_.lines, (std::vector<std::string>{"close Edited", "status second edition", "open Edited"}));
    EXPECT_EQ(notice(), "Edited now runs " + moduleBuildLabel(*edited()));
}

// A form a project builds: its sources are followed, the project's build step runs when they
// change, and what it builds is reopened; a failed build says why and leaves the form open.
class ProjectFormWatcherTest : public FormWatcherTest {
protected:
    ProjectFormWatcherTest() {
        fs::create_directories(folder_ / "source");
        // The source starts with the same text as the description already open, so only a later
        // edit makes a difference.
        saveSource(description("#first"));
    }
    // The build step is a list of arguments with the program first, for example /bin/cp, the
    // source, the built description.
    void writeSources(const std::vector<std::string>& build) {
        const nlohmann::json sources{{"sources", {sourceFile().string()}}, {"build", build}};
        std::ofstream(folder_ / "forms" / "edited.sources") << sources.dump();
        // Watched from the next opening, as when the desk opens the form.
        runtime_->closeForm(*edited());
        // The look between closing and opening lets the watcher see the form gone, so the opening
        // that follows counts as a new one. The look after it starts from the sources as they are
        // now.
        watcher_.look(*runtime_);
        std::string error;
        EXPECT_NE(runtime_->openForm("Edited", error), nullptr) << error;
        watcher_.look(*runtime_);
        observer_.lines.clear();
    }
    fs::path sourceFile() const { return folder_ / "source" / "edited.json"; }
    void saveSource(const nlohmann::json& text) {
        std::ofstream(sourceFile().string() + ".saving") << text.dump();
        fs::rename(sourceFile().string() + ".saving", sourceFile());
    }
    // Looks until the sources' change has settled and its build has run.
    void buildOnce() {
        watcher_.look(*runtime_);
        watcher_.look(*runtime_);
        watcher_.waitForBuilds();
    }
};

TEST_F(ProjectFormWatcherTest, AnEditedSourceIsBuiltAndTheBuiltFormReopened) {
    writeSources({"/bin/cp", sourceFile().string(), (folder_ / "forms" / "edited.json").string()});
    saveSource(description("#edited"));
    watcher_.look(*runtime_);
    EXPECT_EQ(edited()->find("#edited"), nullptr) << "a change is built once it has settled";
    // The build itself changes the description in the forms folder, and that change must settle
    // like any other, which is why two more looks follow.
    buildOnce();
    watcher_.look(*runtime_);
    watcher_.look(*runtime_);
    ASSERT_NE(edited(), nullptr);
    EXPECT_NE(edited()->find("#edited"), nullptr) << "the built description is the one open";
    EXPECT_EQ(notice(), "");
}

TEST_F(ProjectFormWatcherTest, AFailedBuildSaysWhyAndLeavesTheFormOpen) {
    const struct {
        const char* fault;
        std::vector<std::string> build;
        // What the build wrote to its output and to its error stream both appear, with the lines
        // joined by " | ". A program that cannot be started has no exit code, so the system's
        // reason is given instead.
        const char* said;
    } cases[] = {
        {"a compile error", {"/bin/sh", "-c", "echo compiling; echo 'edited.cpp:3: error: nope' >&2; exit 2"},
         "the form's build step failed: /bin/sh -c echo compiling; echo 'edited.cpp:3: error: nope' >&2; exit 2 "
         "exited with 2: compiling | edited.cpp:3: error: nope"},
        {"no such build program", {"/nonexistent/cmake", "--build", "x"},
         "Edited is not built again: /nonexistent/cmake --build x: cannot be started: No such file or directory"},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.fault);
        writeSources(sample.build);
        // Taken only now, because writeSources closes the form and opens it again.
        FormInstance* before = edited();
        // The first letter of the case's name makes the box "#a" and then "#n", so each round
        // saves a source that differs from the one before.
        saveSource(description(std::string("#") + sample.fault[0]));
        buildOnce();
        // The build has ended by now; this look gives the watcher the chance to report its result.
        watcher_.look(*runtime_);
        EXPECT_EQ(edited(), before);
        EXPECT_NE(notice().find(sample.said), std::string::npos) << notice();
    }
}

}  // namespace
}  // namespace host::desk
