// Two people on one server, each in a scripted session of their own (its own host, its own
// connection), the notebook open in both: the lock on the note one of them edits, the refusal
// the other sees on the status line, the release when the first moves on, and every word kept.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "host/play/PlaySession.h"
#include "host/play/ScriptReader.h"
#include "host/play/SessionDirectory.h"
#include "host/runtime/Settings.h"
#include "host/services/TableStore.h"
#include "tables/TableFixture.h"
#include "tables/TestServer.h"

namespace {

constexpr std::int64_t startTime = 769257630000;  // 1994-05-18 10:20:30

// A scripted session on the server's tables, fed one line at a time as from a pipe.
class Session {
public:
    explicit Session(const std::string& uri)
        : directory(host::play::SessionDirectory::copyOf(host::Settings::home() / "share/olva/demo", error)) {
        if (!directory.isValid()) throw std::runtime_error(error);
        host::Settings settings = host::Settings::installed(directory.path());
        settings.tableStore = host::makePostgresTableStore(uri, directory.path(), error);
        if (!settings.tableStore) throw std::runtime_error(error);
        session = std::make_unique<host::play::PlaySession>(std::move(settings), startTime, transcript);
    }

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
};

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

}  // namespace
