#pragma once
// Records what the person does on the desk's page as an `olva play` script, and beside it the
// transcript that script gives (FILE.transcript), written by the same transcript writer as
// `olva play` prints with. It sits between the host and the desk's screen as the host's
// observer, and keeps the host's time on the desk's stepped clock (DeskClock), so that the
// times the forms saw are the times the script's `wait` lines give a replay:
//
// - Before each recorded input the clock moves on to the real time and a `wait` line says by
//   how much; an idle stretch with no timer due counts as idleCap at most (the clock falls
//   behind the real time by the rest), and waits are whole tens of milliseconds.
// - A timer runs at the time it fell due; what it shows belongs to the `wait` line that
//   covers its time.
// - A release soon after its press on the same object, a second click and the double click
//   the page then sends, and keys typed soon after one another, happen on the clock at the
//   time of the first: the script says `click`, `dblclick` and `type`.
//
// Every call is made on the event thread.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "host/desk/events/DeskClock.h"
#include "host/desk/events/EventThread.h"
#include "host/desk/protocol/PageRequests.h"
#include "host/desk/recording/RecordedLines.h"
#include "host/play/Transcript.h"
#include "host/runtime/Observer.h"

namespace host::desk {

// The longest idle stretch a recording keeps when no timer fell due in it.
inline constexpr std::int64_t idleCap = 2000;
// How soon after the line before a release joins its press, and a key the text typed before.
inline constexpr std::int64_t clickJoins = 700;
inline constexpr std::int64_t typingJoins = 1500;

// What a recording starts from, for its first lines.
struct RecordingStart {
    std::string data;  // "demo", or the folder of the copy of the data it started on
    std::uint16_t firstWindowHandle = 0;  // of the first form the replay opens
    std::vector<std::string> forms;       // the folders of forms the desk was given, as the script names them
};

// Whether script can take a recording: a regular file (or none yet), written with its transcript
// beside it, or a device (/dev/null), written without one. Anything else (a FIFO, whose open
// would wait for a reader, a folder) is refused with error naming it.
bool canRecordInto(const std::filesystem::path& script, std::string& error);

class SessionRecorder final : public Observer, public TimeKeeper {
public:
    SessionRecorder(Observer& screen, DeskClock& clock) : screen_(screen), clock_(clock) {}
    ~SessionRecorder() override;

    // Starts writing script and script.transcript; false with error saying why when it cannot.
    bool start(const std::filesystem::path& script, const RecordingStart& start, std::string& error);
    // Writes what is still held back and closes both files.
    void stop();
    // Called, on the event thread, when a write of the recording fails; the recording has
    // stopped by then, and what it wrote up to the failure stays.
    void whenWritingFails(std::function<void(const std::string& message)> report) { writingFailed_ = std::move(report); }
    bool isRecording() const { return script_.is_open(); }

    // Each before the desk carries out what the page asked for.
    void recordInput(Runtime& runtime, const PageInput& input);
    void recordOpen(Runtime& runtime, std::string_view title);
    // After the open of the last recordOpen: form is what it opened, nullptr when it could not
    // (the line is then dropped).
    void openEnded(Runtime& runtime, FormInstance* form);
    void recordClose(Runtime& runtime, std::uint16_t window);
    // The host's focus moved to the object (its full name) on its own: the accessible mirror's.
    void recordFocus(Runtime& runtime, std::uint16_t window, const std::string& objectName);

    // TimeKeeper.
    void beforeTask(Runtime& runtime) override;
    void runDueTimers(Runtime& runtime) override;
    std::int64_t millisecondsUntil(std::int64_t due) override;

    // Observer: everything goes to the screen, and into the transcript while recording.
    void statusChanged(std::string_view text) override;
    void infoBox(std::string_view title, std::string_view text) override;
    void beeped() override;
    void slept(std::int64_t milliseconds) override;
    void focusMoved(FormInstance& form, std::string_view objectName) override;
    void arrivalRefused(FormInstance& form, std::string_view objectName) override;
    void formOpened(FormInstance& form) override;
    void formClosed(std::string_view title, std::uint16_t windowHandle) override;
    void journal(std::string_view line) override;
    bool wantsJournal() const override { return isRecording() || screen_.wantsJournal(); }
    void screenChanged(FormInstance& form) override { screen_.screenChanged(form); }

private:
    // The line written last, whose transcript lines are still being gathered: it may yet
    // become another (a press a click, a typed text a longer one, a wait a longer wait).
    struct PendingLine {
        RecordedLine line;
        std::int64_t since = 0;  // for a wait: the time it counts from
        // A click that the line may yet join into a double click, and how much of the
        // gathered transcript is its own.
        std::optional<RecordedLine> earlierClick;
        std::size_t earlierClickOutput = 0;
    };

    // Moves the clock on to the real time (as capped and rounded), under a `wait` line.
    void catchUp(Runtime& runtime);
    // The clock stands at the time of the line before; the skipped time goes.
    void holdClock() { clock_.skip(clock_.realNow() - clock_.now()); }
    // Joins line to the pending one when they make one line of a replay; true when it did.
    bool joinPending(const RecordedLine& line);
    void begin(RecordedLine line);
    void openWait();
    // Writes the pending line and the transcript lines gathered under it.
    void writePending();
    void writeLine(const RecordedLine& line, std::string_view output);
    // Writes the click the pending one may not join any more, with its transcript lines.
    void writeEarlierClick();
    void useWindowOf(Runtime& runtime, std::uint16_t window);
    // The transcript lines gathered since they were last taken; the transcript keeps the lines
    // it writes until it flushes them, so both flush it first.
    std::string gatheredLines();
    void dropGatheredLines();
    // Flushes both files; false, with the recording stopped and error saying why, when a
    // write failed.
    bool flushWritten(std::string& error);

    Observer& screen_;
    DeskClock& clock_;
    std::ofstream script_;
    std::ofstream journal_;  // not open beside a device
    std::filesystem::path scriptFile_;
    std::function<void(const std::string&)> writingFailed_;
    std::ostringstream gathered_;
    play::Transcript transcript_{gathered_};
    std::optional<PendingLine> pending_;
    std::int64_t lastLineTime_ = 0;
    std::optional<std::uint16_t> currentWindow_;  // the form a replay's lines go to
};

}  // namespace host::desk
