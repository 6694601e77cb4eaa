// A team's tables on the server: two people's sessions side by side (each its own store, so
// its own connection), the locks between them, and a server that goes away and comes back.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/data/TableBinding.h"
#include "host/services/TableStore.h"
#include "support/ScratchDirectory.h"
#include "tables/TableFixture.h"
#include "tables/TestServer.h"

namespace {

using host::TableBinding;
using host::Value;
using olva::test::BoundForm;
using olva::test::retype;

// One person: a session with its own connection, and the notebook form open in it.
struct Person {
    // Throws instead of using gtest assertions, as a constructor cannot return early with a
    // failure and some people are made in another thread or process. A Person that exists
    // therefore has a working store and a bound form.
    Person(const std::string& uri, const std::filesystem::path& directory) {
        std::string error;
        store = host::makePostgresTableStore(uri, directory, error);
        if (!store) throw std::runtime_error(error);
        tables = std::make_unique<TableBinding>(directory, store);
        form = olva::test::makeBoundForm();
        if (!tables->bindForm(*form.root, error)) throw std::runtime_error(error);
    }
    // The notebook's first focus on its notes: the note shown is locked, and each one after.
    bool startEditing(std::string& error) { return tables->lockRow(*form.notes, error); }
    // True means the note is shown, not that it can be edited: when someone else holds it, the
    // call still succeeds and error carries recordLockedMessage.
    bool showNote(int number, std::string& error) {
        return tables->setFilter(*form.notes, Value(number), Value(number), error);
    }
    bool closeForm(std::string& error) {
        // The outcome is kept first, so the locks are released even when the write failed and the
        // caller still hears about it.
        const bool written = tables->writeEdits(*form.root, error);
        tables->releaseLocks(*form.root);
        return written;
    }

    // Destruction runs backwards from the form to the binding and then to this reference to the
    // store.
    std::shared_ptr<host::TableStore> store;
    std::unique_ptr<TableBinding> tables;
    BoundForm form;
};

// Gives each test a directory of source files and a server database of its own. Every call to
// person() opens another session on that database, so people in one test meet only through the
// server.
class TeamTablesTest : public ::testing::Test {
protected:
    void SetUp() override { olva::test::writeDemonstrationTables(directory.path()); }

    std::unique_ptr<Person> person() { return std::make_unique<Person>(database->uri(), directory.path()); }
    std::vector<std::string> storedNotes(int number) {
        // The reader binds a form but never starts editing, so it takes no lock and can look at a
        // note that somebody holds.
        Person reader(database->uri(), directory.path());
        return olva::test::storedNotes(*reader.store, number);
    }

    olva::test::ScratchDirectory directory{"team"};
    // Made with the fixture, before SetUp runs. The people are locals of the test body, so their
    // connections are gone before this database is.
    std::unique_ptr<olva::test::ScratchDatabase> database = std::make_unique<olva::test::ScratchDatabase>();
};

TEST_F(TeamTablesTest, ANoteOnePersonEditsIsReadOnlyForAnotherUntilTheyMoveOn) {
    auto ann = person();
    auto bob = person();
    std::string error;
    ASSERT_TRUE(ann->startEditing(error)) << error;
    // This text is in Ann's field only; until she moves on, the server and Bob still have "note
    // 11".
    ASSERT_TRUE(retype(*ann->form.notes, "Ann's words"));

    EXPECT_FALSE(bob->startEditing(error));
    EXPECT_EQ(error, host::recordLockedMessage);
    EXPECT_EQ(bob->form.notes->text(), "note 11") << "the note is shown all the same";
    EXPECT_FALSE(retype(*bob->form.notes, "Bob's words")) << "and takes no typing";
    EXPECT_FALSE(bob->tables->mayChange(*bob->form.notes, error));
    EXPECT_EQ(error, host::recordLockedMessage);

    // Bob's failed start still counts as having begun to edit: from here each note he shows is
    // tried for a lock, as the switch back to 11 shows.
    ASSERT_TRUE(bob->showNote(12, error)) << error;
    EXPECT_FALSE(bob->form.notes->field().lockedByAnother) << "Bob's other notes stay editable";
    EXPECT_TRUE(retype(*bob->form.notes, "Bob on twelve"));
    // Leaving 12 writes "Bob on twelve". The switch itself succeeds, and only the message and
    // lockedByAnother tell that 11 is held.
    ASSERT_TRUE(bob->showNote(11, error));
    EXPECT_EQ(error, host::recordLockedMessage) << "the switch to a held note says so on the status line";
    EXPECT_TRUE(bob->form.notes->field().lockedByAnother);

    ASSERT_TRUE(ann->showNote(13, error)) << error;  // Ann moves on: her words are written, note 11 is free
    // mayChange asks for the lock again, so Bob can type without switching notes or reopening the
    // form.
    EXPECT_TRUE(bob->tables->mayChange(*bob->form.notes, error)) << error;
    EXPECT_FALSE(bob->form.notes->field().lockedByAnother);
    EXPECT_TRUE(retype(*bob->form.notes, "Bob after Ann"));
    // Closing writes the last edit and releases note 11, which lets Ann show it below without
    // being locked out.
    ASSERT_TRUE(bob->closeForm(error)) << error;
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"Bob after Ann"});
    EXPECT_EQ(storedNotes(12), std::vector<std::string>{"Bob on twelve"});

    ASSERT_TRUE(ann->showNote(11, error)) << error;
    EXPECT_FALSE(ann->form.notes->field().lockedByAnother) << "a closed form holds nothing";
    EXPECT_EQ(ann->form.notes->text(), "Bob after Ann");
}

// A note shown while another person held it is stale once they have written it: the person who
// takes it next types into what the holder left, and their write keeps it.
TEST_F(TeamTablesTest, ANoteTakenAfterItsHolderMovesOnShowsWhatTheyWroteBeforeTakingTyping) {
    auto ann = person();
    auto bob = person();
    std::string error;
    ASSERT_TRUE(ann->startEditing(error)) << error;
    EXPECT_FALSE(bob->startEditing(error));
    ASSERT_TRUE(retype(*ann->form.notes, "note 11 with Ann's words"));
    // Writes Ann's text and frees note 11, but nothing is pushed to Bob's form, which goes on
    // showing the old text.
    ASSERT_TRUE(ann->showNote(13, error)) << error;
    EXPECT_EQ(bob->form.notes->text(), "note 11") << "shown as it was while Ann held it";

    host::FieldObject& notes = *bob->form.notes;
    // Puts cursor and marker at the start with nothing selected, so the later insertion adds to
    // the text instead of replacing it.
    notes.placeCursorAndMarker(0);
    // Taking the lock also reads the row again. Without that, Bob's next write would put back the
    // old "note 11" and lose Ann's words. The text read counts as unmodified, since Bob has typed
    // nothing yet.
    ASSERT_TRUE(bob->tables->mayChange(notes, error)) << error;
    EXPECT_EQ(notes.text(), "note 11 with Ann's words");
    EXPECT_FALSE(notes.tableState.modified);
    EXPECT_EQ(notes.cursorPosition(), 0) << "the cursor stays where Bob had it";
    // insertText and not retype, because retype would replace the whole text and hide whether
    // Ann's words had been loaded.
    ASSERT_TRUE(host::insertText(notes, "Bob: "));
    ASSERT_TRUE(bob->closeForm(error)) << error;
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"Bob: note 11 with Ann's words"});
}

TEST_F(TeamTablesTest, TwoPeopleEditingDifferentNotesKeepEachOthersWords) {
    auto ann = person();
    auto bob = person();
    std::string error;
    ASSERT_TRUE(ann->startEditing(error)) << error;
    // Both forms open on note 11, which Ann now holds, so Bob moves to 21 before he starts
    // editing.
    ASSERT_TRUE(bob->showNote(21, error)) << error;
    ASSERT_TRUE(bob->startEditing(error)) << error;
    // Turn by turn, each types into a note and moves to the next, ten notes each.
    const int annNotes[] = {11, 12, 13, 31, 32, 33, 51, 52, 53, 11};
    const int bobNotes[] = {21, 22, 23, 41, 42, 43, 61, 62, 63, 21};
    // The bound leaves room for turn + 1: ten entries give nine turns. The last one types into 53
    // and 63 and then returns to 11 and 21, because it is the move that writes an edit.
    for (std::size_t turn = 0; turn + 1 < std::size(annNotes); ++turn) {
        ASSERT_TRUE(retype(*ann->form.notes, "Ann " + std::to_string(annNotes[turn])));
        ASSERT_TRUE(retype(*bob->form.notes, "Bob " + std::to_string(bobNotes[turn])));
        ASSERT_TRUE(ann->showNote(annNotes[turn + 1], error)) << error;
        ASSERT_TRUE(bob->showNote(bobNotes[turn + 1], error)) << error;
    }
    // Checked only after both have finished, so a later write that disturbed an earlier note would
    // show. Comparing whole lists also catches a second row under the same number.
    for (std::size_t turn = 0; turn + 1 < std::size(annNotes); ++turn) {
        EXPECT_EQ(storedNotes(annNotes[turn]), std::vector<std::string>{"Ann " + std::to_string(annNotes[turn])});
        EXPECT_EQ(storedNotes(bobNotes[turn]), std::vector<std::string>{"Bob " + std::to_string(bobNotes[turn])});
    }
}

TEST_F(TeamTablesTest, ASessionKilledWhileHoldingALockReleasesIt) {
    // Carries one byte from the child to the parent, so the parent goes on only once the child has
    // tried for the lock.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const std::string uri = database->uri();
    // Bob's session is opened after the fork, so the child inherits no copy of his connection.
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Another person's desk: it opens note 11 for editing and is then killed.
        close(ready[0]);
        // The child must never return into gtest, or it would carry on with the remaining tests.
        // It either waits here to be killed or leaves through _exit, which skips the destructors
        // of the fixture it shares by copy.
        try {
            Person other(uri, directory.path());
            std::string error;
            const char held = other.startEditing(error) ? 'y' : 'n';
            (void)!write(ready[1], &held, 1);
            // pause returns after a handled signal, hence the loop; the Person stays alive and
            // keeps its lock.
            for (;;) pause();
        } catch (...) {
            _exit(1);
        }
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 and fail
    // the test instead of blocking it for good.
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    ASSERT_EQ(held, 'y');

    auto bob = person();
    std::string error;
    EXPECT_FALSE(bob->startEditing(error));
    EXPECT_EQ(error, host::recordLockedMessage);

    // SIGKILL runs no destructors and no releaseLocks, so the lock can go only because the
    // connection breaks.
    ASSERT_EQ(kill(holder, SIGKILL), 0);
    int status = 0;
    // Waiting reaps the child, so its process and its socket are certainly gone before the clock
    // starts.
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    // The server ends the killed session's backend as soon as it sees the connection gone;
    // Bob tries again and again until then, within a second.
    const auto killed = std::chrono::steady_clock::now();
    bool editable = false;
    // Each pass asks the server for the lock again. A steady clock keeps the one-second limit
    // unaffected by changes to the system time.
    while (!editable && std::chrono::steady_clock::now() - killed < std::chrono::seconds(1))
        editable = bob->tables->mayChange(*bob->form.notes, error);
    EXPECT_TRUE(editable) << "note 11 is still held a second after its holder was killed";
    std::printf("note 11 free %.1f ms after its holder was killed\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - killed).count());
}

TEST_F(TeamTablesTest, ALostConnectionKeepsTheEditAndWritesItWhenTheConnectionIsBack) {
    auto ann = person();
    std::string error;
    ASSERT_TRUE(ann->startEditing(error)) << error;
    ASSERT_TRUE(retype(*ann->form.notes, "typed before the loss"));
    // The server ends Ann's connection (an administrator, a restart, a network fault).
    ASSERT_EQ(database->execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                "WHERE datname = current_database() AND pid <> pg_backend_pid()"),
              "");
    // This call is the one that discovers the loss. Its write fails, so the filter stays on 11 and
    // the text stays in the field.
    EXPECT_FALSE(ann->showNote(12, error));
    EXPECT_NE(error.find("connection to the table server"), std::string::npos) << error;
    EXPECT_NE(error.find("edits are kept"), std::string::npos) << error;
    EXPECT_EQ(error.find_first_of("\n\t"), std::string::npos) << "one line for the status line: " << error;
    EXPECT_EQ(ann->form.notes->text(), "typed before the loss");
    EXPECT_EQ(ann->form.notes->tableState.binding.filterLow, Value(11));

    // One call reconnects, writes the kept edit to note 11 and moves on to note 12 with its lock.
    ASSERT_TRUE(ann->showNote(12, error)) << error;  // the next try connects again
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"typed before the loss"});
    auto bob = person();
    // Showing note 12 needs no lock, so the pair fails at startEditing; the message checked next
    // confirms that it was the lock.
    EXPECT_FALSE(bob->showNote(12, error) && bob->startEditing(error)) << "Ann holds her note again";
    EXPECT_EQ(error, host::recordLockedMessage);
}

TEST_F(TeamTablesTest, AKeptEditIsWrittenAsTimeGoesOnWithoutWaitingForAMove) {
    auto ann = person();
    std::string error;
    ASSERT_TRUE(ann->startEditing(error)) << error;
    ASSERT_TRUE(retype(*ann->form.notes, "typed before the loss"));
    ASSERT_EQ(database->execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                "WHERE datname = current_database() AND pid <> pg_backend_pid()"),
              "");
    // The failed write leaves the edit waiting in the field, and the field still takes typing.
    // What is saved later is the newer text.
    EXPECT_FALSE(ann->tables->writeEdits(*ann->form.root, error));
    ASSERT_TRUE(retype(*ann->form.notes, "typed on after the loss"));

    std::string message;
    // The time is passed in, so the retry interval can be tested without waiting; the figure
    // itself has no meaning.
    const std::int64_t now = 1'000'000;
    // True when a kept edit was dealt with, with a message for the person. Reconnecting also takes
    // the lock on note 11 again, which Bob runs into at the end.
    EXPECT_TRUE(ann->tables->retryKeptEdits(now, message)) << "the connection is back at the first try";
    EXPECT_NE(message.find("saved"), std::string::npos) << message;
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"typed on after the loss"});
    // Asked a full interval later, so the false comes from having nothing left to write and not
    // from being too early.
    EXPECT_FALSE(ann->tables->retryKeptEdits(now + TableBinding::keptEditRetryInterval, message)) << "nothing left";
    auto bob = person();
    EXPECT_FALSE(bob->startEditing(error)) << "Ann still holds the note she edits";
}

TEST_F(TeamTablesTest, AnEditWhoseLockWentWithTheConnectionWaitsForWhoeverTookTheNote) {
    auto ann = person();
    std::string error;
    ASSERT_TRUE(ann->startEditing(error)) << error;
    ASSERT_TRUE(retype(*ann->form.notes, "Ann's edit"));
    ASSERT_EQ(database->execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                "WHERE datname = current_database() AND pid <> pg_backend_pid()"),
              "");
    // Made after the sessions were ended, so Bob's connection is a live one.
    auto bob = person();  // the note is free while Ann is away: Bob takes it
    ASSERT_TRUE(bob->startEditing(error)) << error;
    ASSERT_TRUE(retype(*bob->form.notes, "Bob's edit"));

    EXPECT_FALSE(ann->showNote(12, error)) << "the connection is lost";
    // The same call fails for another reason now: the connection is back, but the edit may be
    // written only under a lock on note 11, and that lock is Bob's.
    EXPECT_FALSE(ann->showNote(12, error)) << "back, but Bob holds note 11 now";
    EXPECT_NE(error.find(host::recordLockedMessage), std::string::npos) << error;
    EXPECT_EQ(ann->form.notes->text(), "Ann's edit") << "the edit waits in the field";

    // Bob's move writes his text and frees 11. Only then can Ann's call take the lock, write her
    // edit after his and go on to note 12.
    ASSERT_TRUE(bob->showNote(12, error)) << error;
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"Bob's edit"});
    ASSERT_TRUE(ann->showNote(12, error)) << "Bob moved on: " << error;
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"Ann's edit"}) << "written after Bob's, not over it unseen";
    EXPECT_TRUE(ann->form.notes->field().lockedByAnother) << "Bob is on note 12";
    // Bob gets 11 back at once, which shows that Ann held its lock only for as long as her write
    // needed it.
    ASSERT_TRUE(bob->showNote(11, error)) << error;
    EXPECT_FALSE(bob->form.notes->field().lockedByAnother) << "Ann let go of note 11 as she left it";
}

TEST_F(TeamTablesTest, AServerStoppedAndStartedAgainWhileANoteIsEditedLosesNothing) {
    // A server of this test's own, so that stopping it leaves the other tests theirs.
    const olva::test::ScratchDirectory serverState("server");
    const std::filesystem::path state = serverState / "postgres.state";
    // Asserted before the guard exists, so a server that failed to start is not asked to stop.
    ASSERT_TRUE(olva::test::controlServer("start", state));
    // Stops the server even when an assertion ends the test early. It is declared before the
    // database and Ann's session, so both are destroyed first, while the server is still there to
    // be spoken to.
    struct StopAtEnd {
        std::filesystem::path state;
        ~StopAtEnd() { olva::test::controlServer("stop", state); }
    } stopAtEnd{state};
    olva::test::ScratchDatabase own(state);

    Person ann(own.uri(), directory.path());
    std::string error;
    ASSERT_TRUE(ann.startEditing(error)) << error;
    ASSERT_TRUE(retype(*ann.form.notes, "typed while the server went"));
    ASSERT_TRUE(olva::test::controlServer("pause", state));
    EXPECT_FALSE(ann.showNote(12, error));
    EXPECT_NE(error.find("edits are kept"), std::string::npos) << error;
    // A second try while the server is away must fail like the first and leave the edit as it was.
    EXPECT_FALSE(ann.showNote(12, error)) << "still away";
    EXPECT_NE(error.find("postgresql:///" ), std::string::npos) << "the message names the server: " << error;
    EXPECT_EQ(ann.form.notes->text(), "typed while the server went");
    EXPECT_TRUE(ann.form.notes->tableState.modified);

    ASSERT_TRUE(olva::test::controlServer("resume", state));
    // The first try after the resume reconnects and writes, with no new form or session needed.
    ASSERT_TRUE(ann.showNote(12, error)) << error;
    // The temporary Person lives until the end of the full expression, so its store is still open
    // while the notes are read.
    EXPECT_EQ(olva::test::storedNotes(*Person(own.uri(), directory.path()).store, 11),
              std::vector<std::string>{"typed while the server went"});
}

TEST_F(TeamTablesTest, TwoSessionsStartingTogetherOnAnEmptyDatabaseMakeTheTablesOnce) {
    // Sized in advance, so each thread fills its own slot here and in failures and no mutex is
    // needed.
    std::vector<std::unique_ptr<Person>> people(4);
    std::vector<std::thread> starts;
    std::vector<std::string> failures(people.size());
    for (std::size_t index = 0; index < people.size(); ++index) {
        // index is captured by value because the loop changes it while the threads run; the
        // vectors are shared by reference.
        starts.emplace_back([&, index] {
            try {
                people[index] = person();
            } catch (const std::exception& failure) {
                // An exception that left the thread function would end the whole program, so its
                // text is kept and checked after the join.
                failures[index] = failure.what();
            }
        });
    }
    for (std::thread& start : starts) start.join();
    for (const std::string& failure : failures) EXPECT_EQ(failure, "");
    // Had each of the four sessions copied the rows, note 11 would be listed more than once.
    EXPECT_EQ(storedNotes(11), std::vector<std::string>{"note 11"}) << "made once, not once per session";
    // A slot is null when its start failed, which has already been reported above.
    for (const auto& one : people)
        if (one) {
            EXPECT_EQ(one->form.fileList->tableFrame().rows.size(), 5u);
        }
}

TEST(TableServerTest, AServerThatCannotBeReachedIsRefusedNamingItWithoutItsPassword) {
    std::string error;
    // The host is a socket directory that does not exist, so the connection fails without any
    // server being involved. The table directory can be empty because it is not reached.
    const auto store = host::makePostgresTableStore("postgresql://olva:s3cret@/olva?host=/nonexistent/olva-test", {}, error);
    EXPECT_FALSE(store);
    EXPECT_NE(error.find("cannot reach the table server postgresql://olva@/olva?host=/nonexistent/olva-test"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("pg_isready"), std::string::npos) << "says what to try: " << error;
    EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
}

TEST(TableServerTest, AnAddressLosesItsPasswordInMessages) {
    struct Case {
        const char* uri;
        const char* shown;
    };
    // A password can stand after the user name, as a query parameter in any letter case, or as a
    // key in the keyword form. The separators are tidied too: a query left empty loses its
    // question mark, while one with other parameters keeps it. In the last case the quoted value
    // holds a space and an escaped quote, so cutting at the first space would leave part of it
    // visible.
    const Case cases[] = {
        {"postgresql://ann:pw@db.example/team", "postgresql://ann@db.example/team"},
        {"postgres://ann:p%40ss@db:5433/team?sslmode=require", "postgres://ann@db:5433/team?sslmode=require"},
        {"postgresql://ann@db/team?password=pw&sslmode=require", "postgresql://ann@db/team?sslmode=require"},
        {"postgresql:///team?host=/run/postgresql", "postgresql:///team?host=/run/postgresql"},
        {"postgresql://db/team?PASSWORD=pw", "postgresql://db/team"},
        {"host=db dbname=team password=pw user=ann", "host=db dbname=team user=ann"},
        {"host=db password='p w\\'s' dbname=team", "host=db dbname=team"},
    };
    for (const Case& c : cases) EXPECT_EQ(host::withoutPassword(c.uri), c.shown) << c.uri;
}

}  // namespace
