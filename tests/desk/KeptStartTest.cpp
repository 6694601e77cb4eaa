// What a desk keeps in its data directory for its next start: a token that only its owner can
// read, made anew when asked or when the one kept is not safe to use, and the port it had.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "host/desk/http/AccessToken.h"
#include "host/desk/KeptStart.h"
#include "support/ScratchDirectory.h"

namespace host::desk {
namespace {

namespace fs = std::filesystem;

// Checks what is kept between two starts by reading the files themselves, their permissions and
// the warning, not just the returned values. The fixture gives each test a scratch directory, and
// kept() stands for one start of the desk in it, so calling it twice plays a restart. A token
// comes back in every case, even when it cannot be kept, while a port that cannot be used comes
// back as no value.
std::string contentOf(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The mask drops the file type and leaves the nine permission bits. The structure starts zeroed,
// so a file that cannot be examined gives 0, which none of the expected modes equals.
mode_t permissionsOf(const fs::path& file) {
    struct stat status{};
    ::stat(file.c_str(), &status);
    return status.st_mode & 0777;
}

class KeptStartTest : public ::testing::Test {
protected:
    fs::path tokenFile() const { return directory_ / ".desk-token"; }
    std::string kept(bool makeNew = false) {
        // Cleared first, so that the warning tells of this call alone.
        warning_.clear();
        return keptAccessToken(directory_.path(), makeNew, warning_);
    }

    olva::test::ScratchDirectory directory_{"desk-kept"};
    std::string warning_;
};

TEST_F(KeptStartTest, ATokenIsMadeOnceKeptForItsOwnerAloneAndMadeAnewWhenAsked) {
    const std::string first = kept();
    EXPECT_EQ(first.size(), accessTokenDigits);
    EXPECT_TRUE(warning_.empty()) << warning_;
    EXPECT_EQ(contentOf(tokenFile()), first + "\n");
    EXPECT_EQ(permissionsOf(tokenFile()), 0600u);

    EXPECT_EQ(kept(), first) << "a desk started again takes the token it had";

    const std::string renewed = kept(true);
    EXPECT_NE(renewed, first);
    EXPECT_EQ(contentOf(tokenFile()), renewed + "\n");
    EXPECT_EQ(permissionsOf(tokenFile()), 0600u);
    // A temporary file left over from writing the token would show up in this list.
    EXPECT_EQ(directory_.fileNames(), std::vector<std::string>{".desk-token"}) << "nothing left beside it";
}

TEST_F(KeptStartTest, AKeptTokenThatIsNotSafeToUseIsReplaced) {
    const std::string token = "0123456789abcdef0123456789abcdef";
    struct Case {
        const char* why;
        std::string content;
        mode_t permissions;
        bool warns;
    };
    // The first two hold a well-formed token and fail only by their permissions, which is worth a
    // warning since someone else may have read it. The others are private but hold no usable
    // token, for example 31 digits instead of 32, and are replaced without a word.
    const Case cases[] = {
        {"others may read it", token + "\n", 0644, true},
        {"its group may read it", token + "\n", 0640, true},
        {"no token", "hello\n", 0600, false},
        {"a token too short", token.substr(1) + "\n", 0600, false},
        {"capital digits", "0123456789ABCDEF0123456789ABCDEF\n", 0600, false},
        {"empty", "", 0600, false},
    };
    for (const Case& entry : cases) {
        // The mode is set explicitly after writing, because the mode a new file gets depends on
        // the process's umask.
        directory_.write(".desk-token", entry.content);
        ::chmod(tokenFile().c_str(), entry.permissions);
        const std::string made = kept();
        EXPECT_NE(made, token) << entry.why;
        EXPECT_EQ(made.size(), accessTokenDigits) << entry.why;
        EXPECT_EQ(!warning_.empty(), entry.warns) << entry.why << ": " << warning_;
        EXPECT_EQ(warning_.find(token), std::string::npos) << entry.why << ": the warning shows the token";
        EXPECT_EQ(contentOf(tokenFile()), made + "\n") << entry.why;
        EXPECT_EQ(permissionsOf(tokenFile()), 0600u) << entry.why;
    }
}

TEST_F(KeptStartTest, ALinkInPlaceOfTheTokenIsNeverFollowed) {
    const std::string planted = "0123456789abcdef0123456789abcdef";
    // The planted token is well formed and private, so the link is the only reason left to turn it
    // down.
    directory_.write("planted", planted + "\n");
    ::chmod((directory_ / "planted").c_str(), 0600);
    fs::create_symlink(directory_ / "planted", tokenFile());

    const std::string made = kept();
    EXPECT_NE(made, planted);
    // is_symlink looks at the name itself, so this shows that the link was replaced, while the
    // next check shows that its target was not touched.
    EXPECT_FALSE(fs::is_symlink(tokenFile()));
    EXPECT_EQ(contentOf(directory_ / "planted"), planted + "\n") << "the link's target was written";
}

TEST_F(KeptStartTest, ADirectoryThatCannotBeWrittenGivesATokenAndSaysItIsNotKept) {
    // Permission bits do not hold root back, so the write would succeed and there would be nothing
    // to see.
    if (::geteuid() == 0) GTEST_SKIP() << "the system's administrator may write any directory";
    ::chmod(directory_.path().c_str(), 0500);
    // Mode 0500 allows reading and entering the directory but no new file in it. The mode is put
    // back right after the call, before any check.
    const std::string made = kept();
    ::chmod(directory_.path().c_str(), 0700);
    EXPECT_EQ(made.size(), accessTokenDigits);
    EXPECT_NE(warning_.find("cannot keep the token"), std::string::npos) << warning_;
    EXPECT_EQ(warning_.find(made), std::string::npos) << "the warning shows the token";
}

TEST_F(KeptStartTest, ThePortOfTheLastStartIsKept) {
    EXPECT_EQ(keptPort(directory_.path()), std::nullopt);
    std::string error;
    EXPECT_TRUE(keepPort(directory_.path(), 8040, error)) << error;
    EXPECT_EQ(keptPort(directory_.path()), 8040);
    // 0 and 65536 lie just outside the range of usable ports, and "80x" shows that a number with
    // something after it is not read as 80.
    for (const char* content : {"", "port\n", "0\n", "65536\n", "80x\n", "-5\n"}) {
        directory_.write(".desk-port", content);
        EXPECT_EQ(keptPort(directory_.path()), std::nullopt) << content;
    }
}

// A FIFO in place of a kept file would block the desk's start on open for ever, before it can
// take a signal: it is neither read nor replaced, and the warning names it.
TEST_F(KeptStartTest, AFifoInPlaceOfAKeptFileIsLeftAloneAndNamed) {
    for (const char* name : {".desk-token", ".desk-port"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(::mkfifo((directory_ / name).c_str(), 0600), 0);
    }
    const std::string made = kept();
    // The desk still gets a token for this start; it is just not kept.
    EXPECT_EQ(made.size(), accessTokenDigits);
    EXPECT_NE(warning_.find(tokenFile().string() + " is a FIFO, not a regular file"), std::string::npos) << warning_;

    EXPECT_EQ(keptPort(directory_.path()), std::nullopt);
    std::string error;
    EXPECT_FALSE(keepPort(directory_.path(), 8040, error));
    EXPECT_NE(error.find((directory_ / ".desk-port").string() + " is a FIFO, not a regular file"), std::string::npos)
        << error;
    // symlink_status reads the type without opening the file, so the check itself cannot block on
    // the FIFO.
    for (const char* name : {".desk-token", ".desk-port"})
        EXPECT_EQ(fs::symlink_status(directory_ / name).type(), fs::file_type::fifo) << name;
}

}  // namespace
}  // namespace host::desk
