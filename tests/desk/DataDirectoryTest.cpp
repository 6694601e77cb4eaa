// The person's data directory: made from the demonstration data on first start, kept after.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "host/desk/DataDirectory.h"

namespace host::desk {
namespace {

namespace fs = std::filesystem;

// Prepares data directories from a small demonstration folder and checks what each holds
// afterwards. The fixture builds that folder under a temporary path unique to the process and
// test, and deletes it all at the end. contentOf reads a file whole and gives an empty string when
// it cannot be opened, so a missing file fails the comparison. The last test stands apart: it
// changes the process environment to check the default location, then puts it back.
std::string contentOf(const fs::path& file) {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), {}};
}

class DataDirectoryTest : public ::testing::Test {
protected:
    DataDirectoryTest() {
        // Creates folder_ and demo_ on the way to sub, so the tests can write straight into
        // folder_.
        fs::create_directories(demo_ / "sub");
        std::ofstream(demo_ / "NOTEBOOK.DB") << "demo notes";
        std::ofstream(demo_ / "sub" / "file.txt") << "inside";
    }
    // Runs even when an ASSERT ends a test early, so no folders pile up in the temporary
    // directory.
    ~DataDirectoryTest() override { fs::remove_all(folder_); }

    fs::path folder_ = fs::temp_directory_path() / ("olva_desk_data_" + std::to_string(::getpid()) + "_" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from folder_, so it must stay declared after it.
    fs::path demo_ = folder_ / "demo";
};

TEST_F(DataDirectoryTest, AMissingOrEmptyDirectoryBecomesACopyOfTheDemonstrationData) {
    for (bool existsEmpty : {false, true}) {
        // In the missing case the parent, deep, does not exist either, so the call has to create
        // more than one level.
        const fs::path directory = folder_ / (existsEmpty ? "empty" : "deep/missing");
        if (existsEmpty) fs::create_directories(directory);
        std::string error;
        ASSERT_TRUE(prepareDataDirectory(directory, demo_, error)) << error;
        EXPECT_EQ(contentOf(directory / "NOTEBOOK.DB"), "demo notes");
        EXPECT_EQ(contentOf(directory / "sub" / "file.txt"), "inside");
        // A copy in progress would lie beside the target, so the parent is searched: deep in one
        // case, folder_ in the other.
        for (const auto& entry : fs::directory_iterator(directory.parent_path()))
            EXPECT_EQ(entry.path().string().find(".partial-"), std::string::npos) << "no copy left beside it";
    }
}

TEST_F(DataDirectoryTest, ADirectoryEmptiedButForTheDesksOwnFilesBecomesACopyAndKeepsThem) {
    const fs::path directory = folder_ / "emptied";
    fs::create_directories(directory);
    // These two dot files do not count as data: the directory still gets the copy, and their
    // contents must come through it unchanged.
    std::ofstream(directory / ".desk-token") << "kept token";
    std::ofstream(directory / ".desk-port") << "8040";
    std::string error;
    ASSERT_TRUE(prepareDataDirectory(directory, demo_, error)) << error;
    EXPECT_EQ(contentOf(directory / "NOTEBOOK.DB"), "demo notes");
    EXPECT_EQ(contentOf(directory / ".desk-token"), "kept token");
    EXPECT_EQ(contentOf(directory / ".desk-port"), "8040");
}

TEST_F(DataDirectoryTest, ADirectoryWithDataIsKeptAsItIs) {
    const fs::path directory = folder_ / "mine";
    fs::create_directories(directory);
    std::ofstream(directory / "NOTEBOOK.DB") << "my notes";
    std::ofstream(directory / ".desk-token") << "kept token";
    std::string error;
    ASSERT_TRUE(prepareDataDirectory(directory, demo_, error)) << error;
    EXPECT_EQ(contentOf(directory / "NOTEBOOK.DB"), "my notes");
    // The demonstration data has sub, so finding it here would mean the two had been merged.
    EXPECT_FALSE(fs::exists(directory / "sub"));
}

TEST_F(DataDirectoryTest, RefusesAFileOrMissingDemonstrationDataAndLeavesNothingBehind) {
    std::ofstream(folder_ / "a file") << "x";
    std::string error;
    EXPECT_FALSE(prepareDataDirectory(folder_ / "a file", demo_, error));
    EXPECT_NE(error.find("not a directory"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(prepareDataDirectory(folder_ / "new", folder_ / "no demo", error));
    EXPECT_NE(error.find("no demonstration data"), std::string::npos) << error;
    // The demonstration folder must be found missing before the target is created, or an empty
    // directory would remain.
    EXPECT_FALSE(fs::exists(folder_ / "new"));
}

TEST(DefaultDataDirectoryTest, FollowsXdgDataHomeThenHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the pointer getenv returned.
    const std::string xdg = savedXdg ? savedXdg : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(defaultDataDirectory(), fs::path("/data/home/olva/desk"));
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Without a usable HOME there is no expected path to compare with, so the check is skipped.
    if (home != nullptr && *home != '\0') {
        EXPECT_EQ(defaultDataDirectory(), fs::path(home) / ".local/share/olva/desk");
    }
    // When the variable was not set at the start, the unsetenv above has already restored that
    // state.
    if (savedXdg) ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
}

}  // namespace
}  // namespace host::desk
