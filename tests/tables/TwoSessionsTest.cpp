// Scripted sessions on one server, each its own host with its own connection. Two people with
// the notebook open in both: the lock on the note one of them edits, the refusal the other sees
// on the status line, the release when the first moves on, and every word kept. And one person
// whose server goes away while a note is edited: the words outlive the form and the session.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "host/play/PlaySession.h"
#include "host/play/ScriptReader.h"
#include "host/play/SessionDirectory.h"
#include "host/runtime/modules/Settings.h"
#include "host/services/TableStore.h"
#include "support/ScratchDirectory.h"
#include "tables/TableFixture.h"
#include "tables/TestServer.h"

namespace {

constexpr std::int64_t startTime = 769257630000;  // 1994-05-18 10:20:30

// A scripted session on the server's tables, fed one line at a time as from a pipe.
class Session {
public:
    explicit Session(const std::string& uri)
        : Session(uri, host::play::SessionDirectory::copyOf(host::Settings::home() / "share/olva/demo", error)) {}
    // A session on a data directory an earlier session left.
    Session(const std::string& uri, const std::filesystem::path& existing)
        : Session(uri, host::play::SessionDirectory::existing(existing)) {}

    // Runs the lines and gives the transcript they wrote.
    std::string run(const std::string& lines) {
        std::istringstream input(lines);
        const std::string before = transcript.str();
        for (const host::play::ScriptLine& line : host::play::readScript(input)) session->runLine(line);
        session->flushTranscript();
        return transcript.str().substr(before.size());
    }

    std::string error;
    host::play::SessionDirectory directory;
    std::ostringstream transcript;
    std::unique_ptr<host::play::PlaySession> session;

private:
    Session(const std::string& uri, host::play::SessionDirectory from) : directory(std::move(from)) {
        if (!directory.isValid()) throw std::runtime_error(error);
        host::Settings settings = host::Settings::installed(directory.path());
        settings.tableStore = host::makePostgresTableStore(uri, directory.path(), error);
        if (!settings.tableStore) throw std::runtime_error(error);
        session = std::make_unique<host::play::PlaySession>(std::move(settings), startTime, transcript);
    }
};

std::size_t keptEditFiles(const std::filesystem::path& directory) {
    std::error_code failure;
    std::size_t files = 0;
    for (std::filesystem::directory_iterator entry(directory / ".edits", failure), end; !failure && entry != end;
         entry.increment(failure))
        files += entry->path().extension() == ".edit";
    return files;
}

TEST(TwoSessionsTest, TheNoteOnePersonEditsIsLockedForTheOtherUntilTheyMoveOn) {
    olva::test::ScratchDatabase database;
    Session ann(database.uri());
    Session bob(database.uri());
    const std::string locked = "status " + std::string(host::recordLockedMessage);

    ann.run("open Demo #2\nfocus #notes\nkey Ctrl+End\ntype  Ann's words.\n");
    std::string seen = bob.run("open Demo #2\nfocus #notes\n");
    EXPECT_NE(seen.find(locked), std::string::npos) << "Bob is told on his status line:\n" << seen;
    seen = bob.run("type  Bob's words.\nshow text #notes\n");
    EXPECT_EQ(seen.substr(seen.find("text #notes")).find("Bob's words."), std::string::npos)
        << "note 11 takes none of Bob's typing:\n" << seen;

    seen = bob.run("click #ovx502_02\nkey Ctrl+End\ntype  Bob on note 21.\nshow text #notes\n");
    EXPECT_NE(seen.find("Bob on note 21."), std::string::npos) << "Bob's other notes stay editable:\n" << seen;

    ann.run("click #ovx502_03\n");  // Ann moves on to note 31: her words are written, note 11 is free
    seen = bob.run("click #ovx502_01\nkey Ctrl+End\ntype  Bob after Ann.\nshow text #notes\n");
    EXPECT_NE(seen.find("Ann's words. Bob after Ann."), std::string::npos) << "Bob edits note 11 now:\n" << seen;

    ann.run("close\n");
    bob.run("close\n");
    Session reader(database.uri());
    seen = reader.run("open Demo #2\nshow text #notes\nclick #ovx502_02\nshow text #notes\n");
    EXPECT_NE(seen.find("Ann's words. Bob after Ann."), std::string::npos) << seen;
    EXPECT_NE(seen.find("Bob on note 21."), std::string::npos) << seen;
}

// The server stops while a note is edited; the form is closed (its box says the edits are not
// saved), the session ends and the server comes back before the next session opens the
// notebook: the words are given back in the note and written at its close.
TEST(TwoSessionsTest, WordsClosedWhileTheServerIsAwayComeBackInTheNextSessionAndAreWritten) {
    // A server of this test's own, so that stopping it leaves the other tests theirs.
    const olva::test::ScratchDirectory serverState("away");
    const std::filesystem::path state = serverState / "postgres.state";
    ASSERT_TRUE(olva::test::controlServer("start", state));
    struct StopAtEnd {
        std::filesystem::path state;
        ~StopAtEnd() { olva::test::controlServer("stop", state); }
    } stopAtEnd{state};
    olva::test::ScratchDatabase database(state);
    const olva::test::ScratchDirectory data("away-data");
    std::filesystem::copy(host::Settings::home() / "share/olva/demo", data.path(),
                          std::filesystem::copy_options::recursive);

    {
        Session ann(database.uri(), data.path());
        ann.run("open Demo #2\nfocus #notes\nkey Ctrl+End\ntype  Typed as the server went.\n");
        ASSERT_TRUE(olva::test::controlServer("pause", state));
        const std::string closing = ann.run("close\n");
        EXPECT_NE(closing.find("info edits not saved | "), std::string::npos) << closing;
        EXPECT_NE(closing.find("edits are kept"), std::string::npos) << closing;
        EXPECT_EQ(keptEditFiles(data.path()), 1u) << "kept at the close, not a second later";
    }  // the session ends with the server still away

    ASSERT_TRUE(olva::test::controlServer("resume", state));
    Session again(database.uri(), data.path());
    std::string seen = again.run("open Demo #2\nshow text #notes\n");
    EXPECT_NE(seen.find("status #notes: the unsaved words kept for it are back, not yet saved"), std::string::npos)
        << seen;
    EXPECT_NE(seen.find("Typed as the server went."), std::string::npos) << seen;
    seen = again.run("close\nopen Demo #2\nshow text #notes\nclose\n");
    EXPECT_EQ(seen.find("info "), std::string::npos) << "the close writes them:\n" << seen;
    EXPECT_NE(seen.find("Typed as the server went."), std::string::npos) << "read back from the server:\n" << seen;
    EXPECT_EQ(keptEditFiles(data.path()), 0u) << "nothing kept once the words are in the table";
}

}  // namespace
