// olva new: what a new form project holds, and what it refuses. (Building one against an
// installed olva is the staged install's test, StagedInstall.cmake.)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "designer/OlvaCommand.h"
#include "support/ScratchDirectory.h"

namespace olva::test {
namespace {

namespace fs = std::filesystem;

// Runs the built olva command through the shell and judges each run by its exit code, its two
// captured outputs and what stands on disk afterwards. A test has its own scratch folder, which
// holds the target folders and also takes the output files, so a later run overwrites them;
// runOlva has read both into the CommandRun by then, so earlier results stay good. The tests go
// from a whole project, through the naming of its class, to refusals that must leave the folders
// as they were.
class NewCommand : public ::testing::Test {
protected:
    CommandRun olva(const std::string& arguments) { return runOlva(arguments, folder_.path()); }
    ScratchDirectory folder_{"new"};
};

TEST_F(NewCommand, MakesAProjectWhoseFormIsTheTemplateUnderItsOwnNameAndTitle) {
    const fs::path project = folder_ / "parts";
    // The single quotes carry the double quotes of the title through the shell as they are. In the
    // JSON description they need escaping, which the parsed title below proves.
    const CommandRun run = olva("new parts_list " + quoted(project.string()) + " --title 'Parts \"A\" list'");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.out.find("olva desk --watch --forms " + project.string() + "/build/forms parts_list"),
              std::string::npos)
        << run.out;

    for (const char* file : {"CMakeLists.txt", "README.md", "form/parts_list.json", "form/PartsListForm.cpp",
                             "form/parts_list/topTab.png", "form/parts_list/buttonOk.png"})
        EXPECT_TRUE(fs::is_regular_file(project / file)) << file;

    const auto description = nlohmann::json::parse(readWhole(project / "form/parts_list.json"));
    EXPECT_EQ(description["title"], "Parts \"A\" list");
    EXPECT_EQ(description["module"], "parts_list");
    const std::string source = readWhole(project / "form/PartsListForm.cpp");
    EXPECT_NE(source.find("class PartsListForm final : public ItemForm"), std::string::npos);
    EXPECT_NE(source.find("lib().ovxLinkAttach(object(\"#ovxTabs_01\"), object(\"#ovxTabs_02\"));"), std::string::npos)
        << "the template's set-up calls";
    // The template's class name must be gone from the whole source, not just from the class line.
    EXPECT_EQ(source.find("TemplateForm"), std::string::npos);
    const std::string cmake = readWhole(project / "CMakeLists.txt");
    // The hint is the tree whose bin/olva runOlva started, so the project finds the olva that made
    // it.
    EXPECT_NE(cmake.find("find_package(olva REQUIRED HINTS \"" + std::string(OLVA_TEST_BUILD_DIR) + "\")"),
              std::string::npos);
    EXPECT_NE(cmake.find("olva_add_form(parts_list form)"), std::string::npos);
    EXPECT_EQ(readWhole(project / "README.md").find("@FORM"), std::string::npos);

    // The form as made keeps every rule, with the template's pictures beside it; only its module
    // is not there until the project is built.
    const CommandRun checked = olva("check --json " + quoted((project / "form/parts_list.json").string()));
    EXPECT_EQ(checked.exitCode, 1) << checked.out << checked.errors;
    // With exceptions turned off, output that is no JSON gives a discarded value, and the next
    // check can show the text that came instead.
    const nlohmann::json report = nlohmann::json::parse(checked.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << checked.out;
    ASSERT_EQ(report["breaches"].size(), 1u) << checked.out;
    EXPECT_EQ(report["breaches"][0]["rule"], "module-missing");
}

TEST_F(NewCommand, NamesTheFormsClassAfterItsName) {
    const struct {
        const char* name;
        // Each part between underscores gets a capital and Form is put at the end, so a1_b2 gives
        // A1B2Form. A name that already ends in Form does not get it twice: MyForm stays MyForm.
        const char* className;
    } cases[] = {{"parts", "PartsForm"}, {"order_entry", "OrderEntryForm"}, {"MyForm", "MyForm"}, {"a1_b2", "A1B2Form"}};
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        const fs::path project = folder_ / sample.name;
        ASSERT_EQ(olva(std::string("new ") + sample.name + " " + quoted(project.string())).exitCode, 0);
        EXPECT_TRUE(fs::is_regular_file(project / "form" / (std::string(sample.className) + ".cpp")));
    }
}

TEST_F(NewCommand, RefusesAndLeavesNothingBehind) {
    fs::create_directories(folder_ / "full");
    std::ofstream(folder_ / "full" / "notes.txt") << "mine";
    fs::create_directories(folder_ / "empty");
    fs::create_directories(folder_ / "elsewhere");
    // The link leads to an empty folder, so a test of emptiness alone would let it pass. The
    // refusal has to come from its being a link.
    fs::create_directory_symlink(folder_ / "elsewhere", folder_ / "link");
    const struct {
        const char* why;
        std::string arguments;
        const char* said;
    } cases[] = {
        {"a folder with something in it", "new mine " + quoted((folder_ / "full").string()), "not an empty folder"},
        {"a name that is no identifier", "new 'my form' " + quoted((folder_ / "a").string()), "a form's name is a letter"},
        {"a name starting with a digit", "new 1form " + quoted((folder_ / "a").string()), "a form's name is a letter"},
        {"the name of an installed form", "new OVX_BASE " + quoted((folder_ / "a").string()),
         "is the name of the form"},
        {"the item library's name", "new olva_lib " + quoted((folder_ / "a").string()), "the item library's name"},
        {"a link to an empty folder", "new mine " + quoted((folder_ / "link").string()),
         "link: a symbolic link (to "},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.why);
        const CommandRun run = olva(sample.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errors.find(sample.said), std::string::npos) << run.errors;
        // Four of the cases name this folder and the test never makes it, so finding it would mean
        // that a refused run had created it.
        EXPECT_FALSE(fs::exists(folder_ / "a"));
    }
    EXPECT_EQ(readWhole(folder_ / "full" / "notes.txt"), "mine");
    EXPECT_TRUE(fs::is_empty(folder_ / "elsewhere"));

    const CommandRun intoEmpty = olva("new mine " + quoted((folder_ / "empty").string()));
    EXPECT_EQ(intoEmpty.exitCode, 0) << "an empty folder takes the project" << intoEmpty.errors;
}

TEST_F(NewCommand, ATemplateMissingAFileMakesNoHalfProject) {
    // An olva tree whose template lacks all but its description.
    const fs::path olvaTree = folder_ / "olva";
    fs::create_directories(olvaTree / "share/olva/template");
    fs::copy(fs::path(OLVA_TEST_BUILD_DIR) / "share/olva/template/ovx_Base.json", olvaTree / "share/olva/template");
    fs::copy(fs::path(OLVA_TEST_BUILD_DIR) / "share/olva/forms", olvaTree / "share/olva/forms", fs::copy_options::recursive);

    // OLVA_HOME points the command at the cut-down tree, while the program itself is still the one
    // of the build tree.
    const CommandRun run =
        runOlva("new mine " + quoted((folder_ / "mine").string()), folder_.path(), "OLVA_HOME=" + quoted(olvaTree.string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("cannot be read (is olva installed whole?)"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(folder_ / "mine"));
    // A project put together beside its target under a temporary name would escape the check of
    // the target alone, so the whole scratch folder is searched.
    for (const auto& entry : fs::directory_iterator(folder_.path()))
        EXPECT_EQ(entry.path().filename().string().find(".mine.new-"), std::string::npos) << "no scratch folder left";
}

}  // namespace
}  // namespace olva::test
