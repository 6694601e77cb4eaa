// Private copies of modules: a copy by the content's hash, so that a build written over the
// module's file is a new copy and the copy loaded is never written; what cannot be copied is
// said; folders that killed hosts left are taken away.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "host/services/ModuleCopies.h"
#include "support/ScratchDirectory.h"

namespace host {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ModuleCopiesTest : public ::testing::Test {
protected:
    void write(const std::string& content) { std::ofstream(module_, std::ios::binary | std::ios::trunc) << content; }

    olva::test::ScratchDirectory folder_{"module-copies"};
    fs::path module_ = folder_ / "form.so";
};

TEST_F(ModuleCopiesTest, AChangedModuleIsANewCopyAndTheCopyLoadedStaysAsItWas) {
    ModuleCopies copies;
    std::string error;
    write("first build");
    const auto first = copies.copyOf(module_, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->build, buildOf("first build"));
    EXPECT_EQ(first->file.filename(), "form-" + first->build + ".so");
    EXPECT_EQ(contentOf(first->file), "first build");

    const auto again = copies.copyOf(module_, error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->file, first->file) << "the same content is the same copy";

    write("second build");  // in place, as cp writes
    const auto second = copies.copyOf(module_, error);
    ASSERT_TRUE(second) << error;
    EXPECT_NE(second->build, first->build);
    EXPECT_NE(second->file, first->file);
    EXPECT_EQ(contentOf(first->file), "first build") << "the copy loaded before is untouched";
    EXPECT_EQ(contentOf(second->file), "second build");
}

// A build is named by every byte: one changed anywhere (in the body read a word at a time, or
// in the last bytes that make no whole word) or one more at the end names another build.
TEST(ModuleBuildTest, EveryByteAndTheLengthNameTheBuild) {
    std::string content(101, '\0');
    for (std::size_t index = 0; index < content.size(); ++index) content[index] = static_cast<char>(index * 13);
    std::set<std::string> builds{buildOf(content)};
    for (std::size_t index = 0; index < content.size(); ++index) {
        std::string changed = content;
        changed[index] = static_cast<char>(changed[index] ^ 0x80);
        EXPECT_TRUE(builds.insert(buildOf(changed)).second) << "byte " << index << " changed names the same build";
    }
    for (std::size_t length = 0; length < content.size(); ++length)
        EXPECT_TRUE(builds.insert(buildOf(content.substr(0, length))).second) << "the first " << length << " bytes";
    EXPECT_TRUE(builds.insert(buildOf(content + '\0')).second) << "a zero byte more";
    for (const std::string& build : builds) EXPECT_EQ(build.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(buildOf(content), buildOf(std::string(content))) << "the same bytes, the same build";
}

// A module is hashed in the pieces it is read in: wherever they end, the build is that of the
// whole, and a copy of many pieces is the module byte for byte.
TEST(ModuleBuildTest, PiecesGiveTheBuildOfTheWhole) {
    std::string content(1000, '\0');
    for (std::size_t index = 0; index < content.size(); ++index) content[index] = static_cast<char>(index * 31 + 7);
    const std::string whole = buildOf(content);
    for (const std::size_t piece : {1, 5, 31, 32, 33, 64, 999}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        BuildHash hash;
        for (std::size_t at = 0; at < content.size(); at += piece) hash.add(std::string_view(content).substr(at, piece));
        EXPECT_EQ(hash.build(), whole);
    }
}

TEST_F(ModuleCopiesTest, ACopyOfManyPiecesIsTheModuleByteForByte) {
    std::string content(3 * 64 * 1024 + 123, '\0');
    for (std::size_t index = 0; index < content.size(); ++index) content[index] = static_cast<char>(index * 7 + index / 509);
    write(content);
    ModuleCopies copies;
    std::string error;
    const auto copy = copies.copyOf(module_, error);
    ASSERT_TRUE(copy) << error;
    EXPECT_EQ(copy->build, buildOf(content));
    EXPECT_TRUE(contentOf(copy->file) == content) << "the copy differs from the module";
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(copy->file.parent_path(), ignored))
        EXPECT_EQ(entry.path().extension(), ".so") << "left behind: " << entry.path();
}

TEST_F(ModuleCopiesTest, AModuleThatCannotBeReadIsSaid) {
    ModuleCopies copies;
    const struct {
        const char* what;
        fs::path file;
        const char* said;
    } cases[] = {
        {"missing", folder_ / "gone.so", "gone.so: "},
        {"a folder", folder_.path(), "folder"},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.what);
        std::string error;
        EXPECT_FALSE(copies.copyOf(sample.file, error));
        EXPECT_NE(error.find(sample.said), std::string::npos) << error;
    }
}

TEST_F(ModuleCopiesTest, TheCopiesGoWithTheHostAndFoldersOfHostsThatAreGoneGoToo) {
    const fs::path temporary = fs::temp_directory_path();
    // A process that has ended: a child that exits at once, waited for.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const fs::path left = temporary / ("olva-modules-" + std::to_string(ended) + "-test01");
    const fs::path running = temporary / ("olva-modules-" + std::to_string(::getppid()) + "-test02");
    const fs::path other = temporary / "olva-modules-notapid";
    for (const fs::path& folder : {left, running, other}) {
        fs::create_directories(folder);
        std::ofstream(folder / "a.so") << "x";
    }

    fs::path made;
    {
        ModuleCopies copies;
        std::string error;
        write("a build");
        const auto copy = copies.copyOf(module_, error);
        ASSERT_TRUE(copy) << error;
        made = copy->file.parent_path();
        EXPECT_TRUE(fs::exists(made));
    }
    EXPECT_FALSE(fs::exists(made)) << "the host's own copies go with it";
    EXPECT_FALSE(fs::exists(left)) << "left by a host that is gone";
    EXPECT_TRUE(fs::exists(running)) << "a running host's";
    EXPECT_TRUE(fs::exists(other)) << "not named as the copies' folders are";
    fs::remove_all(running);
    fs::remove_all(other);
}

}  // namespace
}  // namespace host
