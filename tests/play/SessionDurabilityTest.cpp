// How far a session's writes go: a session on data of a user's own syncs each note written to
// its table and each typed edit it keeps, so that a power cut loses none of them; a session on
// its own copy of the data, which goes when the session ends, syncs nothing, and yet a crash of
// the program loses none of its writes.
//
// This program counts the syncs of every library it runs: its own fsync and fdatasync stand in
// for the C library's (the executable's symbols come first), count, and sync nothing.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/play/PlaySession.h"
#include "host/play/SessionDirectory.h"
#include "host/play/StartTime.h"
#include "host/runtime/modules/Settings.h"
#include "host/services/SqliteDatabase.h"

namespace {
std::atomic<int> syncsAsked{0};
}  // namespace

extern "C" int fsync(int) {
    ++syncsAsked;
    return 0;
}
extern "C" int fdatasync(int) {
    ++syncsAsked;
    return 0;
}

namespace host::play {
namespace {

constexpr const char* typed = "words that must not be lost";

// Typing into note 41, then a switch to note 11 that writes note 41 to its table.
const std::vector<std::string> noteWritten{"open Demo #2", "click #ovx502_04", "focus #notes",
                                           std::string("type ") + typed, "click #ovx502_01"};
// Typing into note 11, then time enough for the typed edit to be kept in the journal.
const std::vector<std::string> editKept{"focus #notes", "type more", "wait 1500"};

SessionDirectory demonstrationCopy() {
    std::string error;
    auto directory = SessionDirectory::copyOf(Settings::home() / "share/olva/demo", error);
    EXPECT_TRUE(directory.isValid()) << error;
    return directory;
}

void runLines(PlaySession& session, const std::vector<std::string>& lines) {
    static int number = 0;
    for (const std::string& line : lines) ASSERT_TRUE(session.runLine(*readScriptLine(++number, line))) << line;
}

std::string noteInTable(const std::filesystem::path& directory, int noteNumber) {
    SqliteDatabase database;
    EXPECT_TRUE(database.open(directory / "NOTEBOOK.DB", SqliteDatabase::Access::readOnly)) << database.lastError();
    SqliteStatement query = database.prepare("SELECT Note FROM notebook WHERE NoteNumber = ?1");
    query.bind(1, Value(std::int64_t{noteNumber}));
    return query.step() == SqliteStatement::Step::row ? query.column(0).toText() : std::string();
}

std::size_t keptEdits(const std::filesystem::path& directory) {
    std::size_t count = 0;
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(directory / ".edits", failure), end; !failure && entry != end;
         entry.increment(failure))
        count += entry->path().extension() == ".edit";
    return count;
}

struct DurabilityCase {
    const char* name;
    Durability durability;
    bool syncs;
};

class SessionDurability : public testing::TestWithParam<DurabilityCase> {};

TEST_P(SessionDurability, SyncsTheNoteWrittenAndTheEditKeptOnlyWhenTheDataOutlivesTheSession) {
    const SessionDirectory directory = demonstrationCopy();
    Settings settings = Settings::installed(directory.path());
    settings.durability = GetParam().durability;
    std::ostringstream transcript;
    PlaySession session(std::move(settings), *readStartTime("1994-05-18T10:20:30"), transcript);

    runLines(session, {noteWritten.front()});
    syncsAsked = 0;
    runLines(session, {noteWritten.begin() + 1, noteWritten.end()});
    const int syncsOfTheNote = syncsAsked.exchange(0);
    runLines(session, editKept);
    const int syncsOfTheEdit = syncsAsked.exchange(0);

    EXPECT_NE(noteInTable(directory.path(), 41).find(typed), std::string::npos);
    EXPECT_EQ(keptEdits(directory.path()), 1u);
    if (GetParam().syncs) {
        EXPECT_GT(syncsOfTheNote, 0);
        EXPECT_GT(syncsOfTheEdit, 0);
    } else {
        EXPECT_EQ(syncsOfTheNote, 0);
        EXPECT_EQ(syncsOfTheEdit, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Data, SessionDurability,
                         testing::Values(DurabilityCase{"OfAUsersOwn", Durability::onDisk, true},
                                         DurabilityCase{"OwnCopyOfTheSession", Durability::inKernel, false}),
                         [](const testing::TestParamInfo<DurabilityCase>& info) { return std::string(info.param.name); });

// The program dies without closing anything, right after the note went to its table and the
// edit typed since was kept: both are there for the next program, though nothing was synced.
TEST(SessionOnItsOwnCopy, ACrashOfTheProgramLosesNoWriteThatWasNotSynced) {
    const SessionDirectory directory = demonstrationCopy();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Settings settings = Settings::installed(directory.path());
        settings.durability = Durability::inKernel;
        std::ostringstream transcript;
        auto* session = new PlaySession(std::move(settings), *readStartTime("1994-05-18T10:20:30"), transcript);
        runLines(*session, noteWritten);
        runLines(*session, editKept);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(noteInTable(directory.path(), 41).find(typed), std::string::npos);
    EXPECT_EQ(keptEdits(directory.path()), 1u);
}

}  // namespace
}  // namespace host::play
