// Sessions recorded on the desk and replayed by olva play: the replay's transcript is the
// transcript the desk wrote beside the recording, on every form and every time; and the
// script a recording writes, line by line.

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include "host/desk/recording/RecordingStart.h"
#include "support/ScratchDirectory.h"
#include "desk/RecordedDesk.h"

namespace host::desk::testing {
namespace {

using Session = std::function<void(RecordedDesk&)>;

struct RecordedSession {
    std::string name;
    Session session;
    // The case as a failing test names it.
    friend void PrintTo(const RecordedSession& c, std::ostream* os) { *os << c.name; }
};

const std::vector<RecordedSession>& sessions() {
    static const std::vector<RecordedSession> all{
        {"TemplateTabsKeysAndHelp",
         [](RecordedDesk& desk) {
             desk.open("ovx_Base");
             desk.click("ovx_Base", "#ovx501_03");
             desk.hover("ovx_Base", "#ovx005");
             desk.click("ovx_Base", "#ovx502_02", MouseButton::right);
             desk.idle(400);
             desk.key("ovx_Base", "Tab");
             desk.key("ovx_Base", "ArrowRight");
             desk.key("ovx_Base", "Tab", {.shift = true});
             desk.focus("ovx_Base", "#Page2.#btnBox_01.#ovx002");
             desk.click("ovx_Base", "#ovx004");
             desk.idle(90'000);
             desk.click("ovx_Base", "#ovx502_04");
         }},
        {"FileChooser",
         [](RecordedDesk& desk) {
             desk.open("Demo #1");
             desk.click("Demo #1", "#ovx502_06");
             desk.click("Demo #1", "Namex");
             desk.key("Demo #1", "ArrowDown");
             desk.key("Demo #1", "Escape");
             desk.click("Demo #1", "#ovx004");
             desk.click("Demo #1", "#ovx001");
         }},
        {"NotebookNoteTyped",
         [](RecordedDesk& desk) {
             desk.open("Demo #2");
             desk.click("Demo #2", "#ovx502_04");
             desk.click("Demo #2", "#notes");
             desk.key("Demo #2", "End");
             desk.type("Demo #2", " Milk, eggs");
             desk.text("Demo #2", " and bread");
             desk.click("Demo #2", "#ovx501_02");
             // Closed and opened again within the same recording, so the replay must also agree on
             // what the second opening shows after the note was typed.
             desk.close("Demo #2");
             desk.open("Demo #2");
             desk.click("Demo #2", "#ovx502_04");
         }},
        {"NotebookEditedByPointerClipboardAndWheel",
         [](RecordedDesk& desk) {
             desk.open("Demo #2");
             desk.click("Demo #2", "#notes");
             desk.doubleClick("Demo #2", "#notes");
             desk.copy("Demo #2");
             desk.key("Demo #2", "End", {.control = true});
             desk.paste("Demo #2", " (pasted)");
             desk.key("Demo #2", "Backspace", {.control = true});
             desk.key("Demo #2", "z", {.control = true});
             desk.wheel("Demo #2", "#notes", 3);
             desk.wheel("Demo #2", "#notes", -2);
             desk.key("Demo #2", "Home", {.shift = true, .control = true});
             desk.key("Demo #2", "Home", {.control = true});
             desk.click("Demo #2", "#notes", MouseButton::left, true);  // selects up to the pointer
             desk.type("Demo #2", "X");
         }},
        {"ConverterCalendarAndClock",
         [](RecordedDesk& desk) {
             desk.open("Demo #3");
             desk.idle(3'500);
             desk.click("Demo #3", "#hexValue");
             desk.type("Demo #3", "1a");
             desk.click("Demo #3", "#Bitmap5");
             // In milliseconds and longer than a minute, so a turn of the clock's minute falls
             // into this wait wherever in the minute it begins.
             desk.idle(65'000);
             desk.click("Demo #3", "#Bitmap5");
         }},
        {"TwoFormsAndTheCamera",
         [](RecordedDesk& desk) {
             desk.open("Demo #4");
             desk.click("Demo #4", "testBit1");
             desk.open("Demo #3");
             desk.click("Demo #3", "#hexValue");
             desk.type("Demo #3", "ff");
             // Pressed here while Demo #3 is open and again after it has closed, so the replay
             // must agree on the button in both situations.
             desk.click("Demo #4", "#Button4");
             desk.close("Demo #3");
             desk.click("Demo #4", "#Button4");
         }},
    };
    return all;
}

class SessionRecorderTest : public ::testing::TestWithParam<RecordedSession> {};

// The desk writes a script and, beside it, the transcript of what happened; a replay runs the
// script and must give that transcript letter for letter. The last part adds the look's lines to
// the script and expects the look's transcript after the recorded one, which compares the forms as
// they stand at the end and not just the way there.
TEST_P(SessionRecorderTest, ReplaysGiveTheRecordedTranscriptEveryTime) {
    RecordedDesk desk;
    desk.startRecording();
    GetParam().session(desk);
    desk.stopRecording();
    // Taken after the recording has stopped, so its steps stay out of the script until they are
    // added below.
    const RecordedDesk::Look look = desk.look();

    const std::string recorded = fileText(desk.script().string() + ".transcript");
    // Two empty texts would be equal as well, so the transcript must first be shown to hold an
    // opened form.
    ASSERT_NE(recorded.find("> open"), std::string::npos) << recorded;
    EXPECT_EQ(replayed(desk.script()), recorded) << fileText(desk.script());
    // This run would differ if the first replay had changed the script or the data it starts from.
    EXPECT_EQ(replayed(desk.script()), recorded) << "the second replay";

    // The replay leaves the forms as the person left them on the desk.
    std::ofstream(desk.script(), std::ios::app) << look.script;
    // The stream above is a temporary and closes at the end of its statement, so the added lines
    // are written out before the replay reads the script.
    EXPECT_EQ(replayed(desk.script()), recorded + look.transcript);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, SessionRecorderTest, ::testing::ValuesIn(sessions()),
                         [](const auto& info) { return info.param.name; });

// Everything below the first line of a script.
std::string linesAfterTheFirst(const std::string& script) { return script.substr(script.find('\n') + 1); }

// Shows how the desk's calls are put into lines: 1,234 ms of idling become wait 1230, Shift and
// Tab become BackTab, and of the 5 seconds in which nothing falls due 2 are kept. A press and its
// release come out as a single click.
TEST(SessionRecording, WritesTheLinesAPersonWouldWrite) {
    RecordedDesk desk;
    desk.startRecording();
    desk.open("ovx_Base");
    desk.idle(1'234);
    // Over the label of a tab and pressed there soon after: a click on the tab.
    desk.click("ovx_Base", "#ovx501_03");
    desk.hover("ovx_Base", "#ovx005");
    desk.idle(5'000);  // nothing falls due on the template: the wait is cut short
    desk.click("ovx_Base", "#ovx502_02", MouseButton::right);
    desk.key("ovx_Base", "Tab", {.shift = true});
    desk.idle(2'000);
    desk.type("ovx_Base", "ab");  // typed on a tab, which takes no text: still typed
    desk.click("ovx_Base", "#ovx501_04", MouseButton::left, true);
    desk.focus("ovx_Base", "#Page2.#btnBox_01.#ovx002");  // from the accessible mirror
    desk.close("ovx_Base");
    desk.stopRecording();

    EXPECT_EQ(linesAfterTheFirst(fileText(desk.script())),
              "#! now 2026-12-22T07:30:00\n"
              "#! data demo\n"
              "#! windows 9100\n"
              "wait 250\n"
              "open ovx_Base\n"
              "wait 1230\n"
              "click #ovx501_03\n"
              "hover #ovx005\n"
              "wait 2000\n"
              "rclick #ovx502_02\n"
              "key BackTab\n"
              "wait 2000\n"
              "type ab\n"
              "click #ovx501_04 with Shift\n"
              "focus #Page2.#btnBox_01.#ovx002\n"
              "close\n");
}

// On the desk the first Tab comes 65 seconds after opening, in the script 62. The next wait is
// counted from the script's own time, which is why the turn at 120 seconds is 58 seconds away
// there and not 55.
TEST(SessionRecording, AWaitKeepsTheTimeUpToTheLastTimerThatFellDueInIt) {
    RecordedDesk desk;
    desk.startRecording();
    desk.open("Demo #3");  // its clock turns its minute hand a minute after opening here
    desk.idle(65'000);
    desk.key("Demo #3", "Tab");
    // Two idle calls with no input between them come out as a single wait.
    desk.idle(65'000);
    desk.idle(65'000);
    desk.key("Demo #3", "Tab");
    desk.stopRecording();
    const std::string script = fileText(desk.script());
    // A minute to the turn of the minute and two seconds of the idle time after it; then the
    // two turns after that (58 and 60 seconds on) and two seconds again.
    EXPECT_NE(script.find("open Demo #3\nwait 62000\nkey Tab\nwait 120000\nkey Tab\n"), std::string::npos) << script;
    EXPECT_EQ(replayed(desk.script()), fileText(desk.script().string() + ".transcript"));
}

// Data that still equals the demo data is named in the script as demo; changed data is copied
// beside it. The first half shows that a token file and a recordings folder do not count as a
// change. The second half changes the notebook, so the next recording makes a copy, and neither of
// the two goes into it.
TEST(SessionRecording, TheDesksOwnFilesAreNoPartOfTheData) {
    RecordedDesk desk;
    std::ofstream(desk.data() / ".desk-token") << "00112233445566778899aabbccddeeff\n";
    std::filesystem::create_directories(desk.data() / "recordings");
    std::ofstream(desk.data() / "recordings" / "earlier.play") << "open ovx_Base\n";
    desk.startRecording();
    desk.open("ovx_Base");
    desk.stopRecording();
    EXPECT_NE(fileText(desk.script()).find("#! data demo\n"), std::string::npos) << fileText(desk.script());

    desk.open("Demo #2");
    desk.click("Demo #2", "#notes");
    desk.type("Demo #2", "x");
    desk.close("Demo #2");
    desk.startRecording();
    desk.stopRecording();
    EXPECT_TRUE(std::filesystem::exists(desk.script().string() + ".data/NOTEBOOK.DB"));
    EXPECT_FALSE(std::filesystem::exists(desk.script().string() + ".data/.desk-token")) << "the token stays out";
    EXPECT_FALSE(std::filesystem::exists(desk.script().string() + ".data/recordings"));
}

// Two forms are open before the recording starts, so the script must first bring them back, in the
// order they were opened. They took the handles 9100 and 9101, so the next one is 9102: the
// windows line names it, and Demo #2 gets it when it opens again.
TEST(SessionRecording, StartedFromThePageItReopensTheFormsOnACopyOfTheDataAsItStands) {
    RecordedDesk desk;
    desk.open("Demo #2");
    desk.click("Demo #2", "#notes");
    desk.type("Demo #2", "Written before the recording. ");
    desk.open("ovx_Base");
    desk.idle(700);
    desk.startRecording();
    desk.click("Demo #2", "#ovx502_03");
    desk.click("ovx_Base", "#ovx501_02");
    desk.stopRecording();

    const std::string script = fileText(desk.script());
    EXPECT_NE(script.find("#! data session.play.data\n"), std::string::npos) << script;
    EXPECT_NE(script.find("#! windows 9102\n"), std::string::npos) << script;
    EXPECT_NE(script.find("open Demo #2\nopen ovx_Base\n"), std::string::npos) << script;
    EXPECT_NE(fileText(desk.script().string() + ".data/NOTEBOOK.DB"), "") << "the notebook's table is in the copy";
    const std::string recorded = fileText(desk.script().string() + ".transcript");
    EXPECT_NE(recorded.find("open Demo #2 9102"), std::string::npos) << recorded;
    EXPECT_EQ(replayed(desk.script()), recorded);
}

// The idle time before a line is rounded to the nearest ten milliseconds, halves up, not cut.
TEST(SessionRecording, AnIdleTimeIsWrittenRoundedToTheNearestTenMilliseconds) {
    const struct {
        std::int64_t idle;
        const char* wait;
    } cases[] = {{1'236, "wait 1240"}, {1'234, "wait 1230"}, {1'235, "wait 1240"}, {1'999, "wait 2000"}};
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.idle);
        RecordedDesk desk;
        desk.startRecording();
        desk.open("ovx_Base");
        desk.idle(sample.idle);
        desk.key("ovx_Base", "Tab");
        desk.stopRecording();
        const std::string script = fileText(desk.script());
        EXPECT_NE(script.find("open ovx_Base\n" + std::string(sample.wait) + "\nkey Tab\n"), std::string::npos) << script;
    }
}

// A paste that a script line cannot hold (a line break inside it or a carriage return at its
// end) is kept as a note: a comment, which the replay skips and so the transcript leaves out.
TEST(SessionRecording, APasteNoLineCanHoldIsANoteThatTheTranscriptLeavesOut) {
    RecordedDesk desk;
    desk.startRecording();
    desk.open("Demo #2");
    desk.click("Demo #2", "#notes");
    desk.key("Demo #2", "End", {.control = true});
    desk.paste("Demo #2", " ends the line\r");
    desk.paste("Demo #2", "two\nlines");
    desk.paste("Demo #2", " and one");
    desk.click("Demo #2", "#ovx501_02");
    desk.stopRecording();

    const std::string script = fileText(desk.script());
    const std::string note = "# a paste of several lines, which olva play cannot say in one line\n";
    const std::size_t first = script.find(note);
    ASSERT_NE(first, std::string::npos) << script;
    EXPECT_NE(script.find(note, first + note.size()), std::string::npos) << "the second paste is a note too:\n" << script;
    EXPECT_NE(script.find("\npaste  and one\n"), std::string::npos) << script;
    const std::string recorded = fileText(desk.script().string() + ".transcript");
    EXPECT_EQ(recorded.find("> #"), std::string::npos) << recorded;
    EXPECT_EQ(replayed(desk.script()), recorded) << script;
}

// A desk that ends before the first input leaves a script that replays: its first lines are
// in the file as soon as the recording starts.
TEST(SessionRecording, TheFirstLinesAreInTheFileAsSoonAsTheRecordingStarts) {
    RecordedDesk desk;
    desk.startRecording();
    const std::string script = fileText(desk.script());
    EXPECT_EQ(linesAfterTheFirst(script), "#! now 2026-12-22T07:30:00\n#! data demo\n#! windows 9100\n");
    // What a desk killed now would have left, with a line a person adds to it.
    const std::filesystem::path left = desk.script().string() + ".left";
    std::ofstream(left) << script << "open ovx_Base\n";
    const std::string replay = replayed(left);
    EXPECT_TRUE(replay.starts_with("> open ovx_Base\n") && replay.ends_with("\nopen ovx_Base 9100\n")) << replay;
    desk.stopRecording();
}

}  // namespace
}  // namespace host::desk::testing

namespace host::desk::testing {
namespace {

// A recording goes where it is asked to only when that can be written without waiting: a FIFO
// is refused at once (its open would block the desk until someone reads it), a device takes the
// script without a transcript beside it, and the first write that fails says so.
TEST(SessionRecording, ARecordingThatCannotBeWrittenIsRefusedOrStoppedWithAMessage) {
    RecordedDesk desk;
    desk.open("ovx_Base");
    struct Case {
        const char* what;
        std::filesystem::path script;
        bool starts;
        const char* message;
    };
    const std::filesystem::path fifo = desk.data() / ".." / "fifo.play";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Case cases[] = {
        {"a FIFO", fifo, false, "fifo.play: it is a FIFO, not a regular file"},
        {"a device that takes every write", "/dev/null", true, ""},
        {"a device that refuses every write", "/dev/full", false, "/dev/full cannot be written (No space left on device)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(startRecordingInto(desk.runtime(), desk.recordings(), c.script, error), c.starts);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        desk.click("ovx_Base", "#ovx501_02");
        desk.stopRecording();
        EXPECT_FALSE(std::filesystem::exists(c.script.string() + ".transcript"));
        std::filesystem::remove(c.script.string() + ".transcript");
        EXPECT_NE(desk.runtime().findForm("ovx_Base"), nullptr) << "the forms are open again";
    }
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
}

// A disk that fills while the person works: the first line that cannot be written stops the
// recording and says so, and what was written before stays.
TEST(SessionRecording, AWriteThatFailsMidwayStopsTheRecordingAndSaysSo) {
    RecordedDesk desk;
    std::vector<std::string> reports;
    desk.recorder().whenWritingFails([&](const std::string& message) { reports.push_back(message); });
    desk.startRecording();
    desk.open("ovx_Base");
    desk.click("ovx_Base", "#ovx501_02");

    const auto written = std::filesystem::file_size(desk.script());
    struct rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = before;
    full.rlim_cur = written + 8;
    ::setrlimit(RLIMIT_FSIZE, &full);
    for (const char* item : {"#ovx501_03", "#ovx501_04", "#ovx501_02"}) desk.click("ovx_Base", item);
    desk.idle(3000);
    desk.click("ovx_Base", "#ovx501_03");
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_EQ(reports.size(), 1u) << "one message for the failure, not one per line";
    EXPECT_NE(reports[0].find("session.play"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("cannot be written (File too large)"), std::string::npos) << reports[0];
    EXPECT_FALSE(desk.recorder().isRecording());
    EXPECT_NE(fileText(desk.script()).find("open ovx_Base\n"), std::string::npos) << fileText(desk.script());
}

// A recording of a form of one's own names the folders of forms the desk was given, relative
// to the script, and replays from its header alone (olva play without --forms).
TEST(SessionRecording, ARecordingOfAFormOfOnesOwnNamesItsFormsFolderAndReplaysFromItsHeader) {
    const std::int64_t start = localMilliseconds(2026, 12, 22, 7, 30, 0) + 250;
    olva::test::ScratchDirectory forms{"recorded-forms"};
    std::ifstream template_(buildTree / "share/olva/forms/ovx_Base.json");
    nlohmann::json description = nlohmann::json::parse(template_);
    description["title"] = "Mine";
    std::ofstream(forms / "mine.json") << description.dump();
    std::filesystem::create_directory_symlink(buildTree / "share/olva/forms/pictures", forms / "pictures");

    RecordedDesk desk(start, {forms.path()});
    desk.startRecording();
    desk.open("Mine");
    desk.click("Mine", "#ovx501_02");
    desk.stopRecording();
    const std::string script = fileText(desk.script());
    const std::string relative = std::filesystem::relative(forms.path(), desk.folder()).string();
    EXPECT_EQ(relative.rfind("../", 0), 0u) << "the scratch folders are side by side";
    EXPECT_NE(script.find("#! forms " + relative + "\n"), std::string::npos) << script;
    EXPECT_EQ(replayed(desk.script()), fileText(desk.script().string() + ".transcript"));
}

TEST(SessionRecording, FormsFoldersAreNamedRelativeToTheScript) {
    const struct {
        const char* where;
        std::filesystem::path folder;
        std::string written;
    } cases[] = {
        {"below the script's folder", "/work/project/build/forms", "build/forms"},
        {"beside it", "/work/other/forms", "../other/forms"},
        {"the script's own folder", "/work/project/", "."},
        {"not yet normal", "/work/project/build/../build/forms", "build/forms"},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.where);
        const RecordingPlaces places{"/work/project/session.play", "/data", "/demo", {sample.folder}};
        EXPECT_EQ(formsToReplayWith(places), std::vector<std::string>{sample.written});
    }
}

}  // namespace
}  // namespace host::desk::testing
