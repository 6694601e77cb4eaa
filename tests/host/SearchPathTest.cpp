// Where the host finds forms and modules: folders in order, a person's own folders (--forms,
// OLVA_FORMS_PATH) before the installed ones, for descriptions and modules alike.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/runtime/modules/FormLoader.h"
#include "host/runtime/modules/Settings.h"
#include "support/ScratchDirectory.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Empty entries, as between the two colons and after the last one, are dropped, so no blank path
// gets among the folders searched.
TEST(SearchPath, ReadsAListOfFoldersAsPathDoes) {
    EXPECT_EQ(SearchPath::fromList("/a:/b::/c:").folders(), (std::vector<fs::path>{"/a", "/b", "/c"}));
    // The repeat is dropped and the first place kept, since the order decides which folder wins.
    EXPECT_EQ(SearchPath::fromList("/a:/b:/a").text(), "/a:/b") << "a folder is searched once";
    EXPECT_TRUE(SearchPath::fromList("").isEmpty());
}

TEST(SearchPath, FindsAFileInTheFirstFolderThatHasIt) {
    olva::test::ScratchDirectory folder("search");
    for (const char* name : {"first", "second"}) fs::create_directories(folder / name);
    folder.write("second/form.json", "{}");
    folder.write("second/other.json", "{}");
    folder.write("first/other.json", "{}");
    const SearchPath path({folder / "first", folder / "second"});
    EXPECT_EQ(path.find("form.json"), folder / "second/form.json");
    EXPECT_EQ(path.find("other.json"), folder / "first/other.json");
    // Paths compare letter by letter, so this also asks for the name as spelled on disk, not as it
    // was asked for.
    EXPECT_EQ(path.find("FORM.JSON"), folder / "second/form.json") << "in any letter case";
    EXPECT_EQ(path.find("none.json"), std::nullopt);
    // Joined to either folder this name leads to an existing file, so the empty result comes from
    // refusing the name.
    EXPECT_EQ(path.find("../first/other.json"), std::nullopt) << "a name, not a path";
}

TEST(SearchPath, FindsAFormByFileNameOrTitleInTheFirstFolderThatHasIt) {
    olva::test::ScratchDirectory folder("search");
    for (const char* name : {"mine", "installed"}) fs::create_directories(folder / name);
    folder.write("installed/ovx_Base.json", R"({"title": "ovx_Base"})");
    folder.write("installed/orders.json", R"({"title": "Orders"})");
    folder.write("mine/my_orders.json", R"({"title": "Orders"})");
    const SearchPath path({folder / "mine", folder / "installed"});
    // The installed orders.json matches by file name as well as by title, mine/my_orders.json by
    // title alone. The folder's place still decides: a title match in an earlier folder beats a
    // file name match in a later one.
    EXPECT_EQ(findFormDescription(path, "Orders"), folder / "mine/my_orders.json") << "one's own form first";
    EXPECT_EQ(findFormDescription(path, "ovx_base"), folder / "installed/ovx_Base.json");
    EXPECT_EQ(findFormDescription(path, "Nothing"), std::nullopt);
}

class InstalledSettings : public ::testing::Test {
protected:
    InstalledSettings() {
        // The environment belongs to the whole process and is not put back afterwards. gtest
        // builds the fixture anew for each test, so this clears what an earlier one set.
        setenv("OLVA_HOME", "/opt/olva", 1);
        unsetenv("OLVA_FORMS_PATH");
        unsetenv("OLVA_FORM_PATH");
        unsetenv("OLVA_MODULE_PATH");
    }
};

TEST_F(InstalledSettings, OnesOwnFoldersComeBeforeTheInstalledOnesForFormsAndModules) {
    setenv("OLVA_FORMS_PATH", "/env/a:/env/b", 1);
    const Settings settings = Settings::installed("/work", {"/given"});
    EXPECT_EQ(settings.formPath.text(), "/given:/env/a:/env/b:/opt/olva/share/olva/forms");
    EXPECT_EQ(settings.modulePath.text(), "/given:/env/a:/env/b:/opt/olva/lib/olva");
    EXPECT_EQ(settings.workingDirectory, "/work");
}

TEST_F(InstalledSettings, OnesOwnFoldersAreTakenFromWhereTheCommandWasGiven) {
    const Settings settings = Settings::installed("/work", {"relative/forms"});
    // fs::absolute goes by the process's current directory, so the folder is not taken from /work.
    EXPECT_EQ(settings.formPath.folders().front(), fs::absolute("relative/forms"));
}

TEST_F(InstalledSettings, TheInstalledFoldersCanBeReplaced) {
    // OLVA_FORM_PATH replaces the installed folder, while OLVA_FORMS_PATH, one letter longer, adds
    // folders before it.
    setenv("OLVA_FORM_PATH", "/forms", 1);
    setenv("OLVA_MODULE_PATH", "/modules:/more", 1);
    const Settings settings = Settings::installed("/work");
    EXPECT_EQ(settings.formPath.text(), "/forms");
    EXPECT_EQ(settings.modulePath.text(), "/modules:/more");
}

TEST(Home, IsTheTreeAroundTheHostLibraryWithoutOlvaHome) {
    // The InstalledSettings tests leave OLVA_HOME set if they ran earlier in this process.
    unsetenv("OLVA_HOME");
    // The tests link the build tree's host library, which lies in its lib/ folder.
    EXPECT_EQ(fs::canonical(Settings::home()), fs::canonical(OLVA_TEST_BUILD_DIR));
}

}  // namespace
}  // namespace host
