/*
 * Writes what the person does as a play script, with a transcript of what the host showed beside
 * it. The newest line is held back as pending_, so that the next input can still join it, while
 * the host's output gathers for it; the next line or the stop writes both out. Between inputs the
 * recorded clock stands still: catchUp moves it in whole steps and records the move as a wait
 * line, so that timers fall under that wait. Callers therefore record an action before the runtime
 * carries it out.
 */
#include "host/desk/recording/SessionRecorder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "host/play/PlaySession.h"
#include "host/play/ScriptDirectives.h"
#include "host/play/StartTime.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Runtime.h"
#include "host/services/RegularFiles.h"

namespace host::desk {

namespace {

constexpr std::int64_t millisecondsPerSecond = 1000;
constexpr std::int64_t waitStep = 10;

// Rounds to the nearest step, halves up: 14 gives (14 + 5) / 10 * 10 = 10, and 15 gives 20.
std::int64_t roundedToWaitStep(std::int64_t milliseconds) {
    return (milliseconds + waitStep / 2) / waitStep * waitStep;
}

bool joinsAfter(std::string_view pending, std::string_view next, std::string_view& joined) {
    struct Join {
        std::string_view first, second, both;
    };
    static constexpr Join joins[] = {{"press", "release", "click"}, {"rpress", "rrelease", "rclick"}};
    for (const Join& join : joins) {
        if (pending == join.first && next == join.second) {
            joined = join.both;
            return true;
        }
    }
    return false;
}

// The object of a pointer line, whether Shift was held or not.
std::string_view objectOf(std::string_view argument) {
    // A release line never carries the Shift mark, so a press with Shift matches its release only
    // without it.
    if (argument.ends_with(play::withShift)) argument.remove_suffix(play::withShift.size());
    return argument;
}

bool sameObject(std::string_view one, std::string_view other) { return objectOf(one) == objectOf(other); }

// The first lines: what the recording is, and the directives that start its replay as the
// recorded session started.
std::vector<std::string> headerLines(std::int64_t startTime, const RecordingStart& start) {
    std::vector<std::string> lines{"# A session recorded by olva desk. Replay it with: olva play THIS-FILE",
                                   play::directiveLine("now", play::startTimeText(startTime)),
                                   play::directiveLine("data", start.data)};
    for (const std::string& folder : start.forms) lines.push_back(play::directiveLine("forms", folder));
    // Zero stands for no handle given, and the directive is left out.
    if (start.firstWindowHandle != 0)
        lines.push_back(play::directiveLine("windows", std::to_string(start.firstWindowHandle)));
    return lines;
}

}  // namespace

bool canRecordInto(const std::filesystem::path& script, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code failure;
    // A missing file passes because opening creates it, a character device because it can be
    // written like a file. A folder, a pipe or a status that cannot be read is refused.
    const fs::file_type type = fs::status(script, failure).type();
    if (type == fs::file_type::not_found || type == fs::file_type::regular || type == fs::file_type::character)
        return true;
    error = "cannot record into " + script.string() + ": it is " + fileTypeName(type) + ", not a regular file";
    return false;
}

SessionRecorder::~SessionRecorder() { stop(); }

bool SessionRecorder::start(const std::filesystem::path& script, const RecordingStart& start, std::string& error) {
    stop();
    if (!canRecordInto(script, error)) return false;
    std::error_code failure;
    const bool toDevice = std::filesystem::is_character_file(script, failure);
    script_.open(script, std::ios::out | std::ios::trunc);
    // A device gets the script alone, without a transcript beside it.
    if (!toDevice) journal_.open(std::filesystem::path(script.string() + ".transcript"), std::ios::out | std::ios::trunc);
    if (!script_ || (!toDevice && !journal_)) {
        error = "cannot write the recording " + script.string() + ": " + std::strerror(errno);
        script_.close();
        journal_.close();
        return false;
    }
    scriptFile_ = script;
    // The replay starts on a whole second; the first wait holds the rest.
    lastLineTime_ = clock_.now() / millisecondsPerSecond * millisecondsPerSecond;
    // With the clock at 12345 ms the header says 12000, and an input at that moment comes after a
    // wait of 350: the 345 left over, rounded to the step.
    for (const std::string& line : headerLines(lastLineTime_, start)) script_ << line << '\n';
    // Flushing the header now makes a file that cannot be written fail the start, not the first
    // input.
    if (!flushWritten(error)) return false;
    dropGatheredLines();
    pending_.reset();
    currentWindow_.reset();
    return true;
}

void SessionRecorder::stop() {
    if (!isRecording()) return;
    // Must come before the files close: the last line and its output are still only in memory.
    writePending();
    script_.close();
    journal_.close();
    currentWindow_.reset();
    clock_.rejoinRealTime();
}

// What the page asks for.

void SessionRecorder::recordInput(Runtime& runtime, const PageInput& input) {
    if (!isRecording()) return;
    FormInstance* form = runtime.findForm(input.window);
    if (form == nullptr) return;
    // A move within the object under the pointer needs no line, nor the time: a press and
    // its release with the pointer wavering between them are still one click.
    auto first = lineForInput(*form, input);
    if (!first) return;
    // Tried before catchUp, which would put a wait between the two halves of a click. A joined
    // input leaves no time of its own in the script.
    if (input.window == currentWindow_ && joinPending(*first)) {
        holdClock();
        return;
    }
    catchUp(runtime);
    // The timers that ran meanwhile may have closed the form or changed what is under the pointer.
    form = runtime.findForm(input.window);
    if (form == nullptr) return;
    auto line = lineForInput(*form, input);
    if (!line) return;
    useWindowOf(runtime, input.window);
    begin(std::move(*line));
}

void SessionRecorder::recordOpen(Runtime& runtime, std::string_view title) {
    if (!isRecording()) return;
    catchUp(runtime);
    begin({"open", std::string(title)});
}

void SessionRecorder::openEnded(Runtime& runtime, FormInstance* form) {
    if (!isRecording() || !pending_ || pending_->line.command != "open") return;
    if (form == nullptr) {
        // A form that did not open leaves neither its line nor its output; the wait before it is
        // already written.
        pending_.reset();
        dropGatheredLines();
        return;
    }
    // The form's own open method may have closed it again; else it is a replay's current form.
    if (runtime.findForm(form->windowHandle()) == form) currentWindow_ = form->windowHandle();
}

void SessionRecorder::recordClose(Runtime& runtime, std::uint16_t window) {
    if (!isRecording() || runtime.findForm(window) == nullptr) return;
    catchUp(runtime);
    // Looked up again because timers run by catchUp may have closed the form.
    if (runtime.findForm(window) == nullptr) return;
    useWindowOf(runtime, window);
    begin({"close", ""});
    currentWindow_.reset();
}

void SessionRecorder::recordFocus(Runtime& runtime, std::uint16_t window, const std::string& objectName) {
    if (!isRecording() || runtime.findForm(window) == nullptr) return;
    catchUp(runtime);
    if (runtime.findForm(window) == nullptr) return;
    useWindowOf(runtime, window);
    begin({"focus", objectName});
}

// The window must be open, since its title is read unchecked; callers look it up after catchUp.
// With no current window the comparison is false, so a `use` line is written.
void SessionRecorder::useWindowOf(Runtime& runtime, std::uint16_t window) {
    if (currentWindow_ == window) return;
    begin({"use", runtime.findForm(window)->title()});
    currentWindow_ = window;
}

// The lines.

bool SessionRecorder::joinPending(const RecordedLine& line) {
    if (!pending_) return false;
    RecordedLine& pending = pending_->line;
    // The recorded clock stands while real time runs on, so the difference is how long the person
    // paused.
    const std::int64_t since = clock_.realNow() - clock_.now();
    const bool soonOnTheSameObject = sameObject(pending.argument, line.argument) && since <= clickJoins;
    // The pointer came over the object just before it pressed there: a replay's press moves it.
    if (pending.command == "hover" && (line.command == "press" || line.command == "rpress") && soonOnTheSameObject) {
        pending = line;
        return true;
    }
    // A second click, which a double click may follow: a replay's dblclick clicks twice. Of
    // three clicks, the last two may be the double click.
    if (pending.command == "click" && line.command == "press" && soonOnTheSameObject) {
        // On the press of a third click the first can no longer be half of a double click, so it
        // is written and the second takes its place.
        if (pending_->earlierClick) writeEarlierClick();
        pending_->earlierClick = pending;
        // Marks where the first click's output ends; what is gathered after it belongs to the
        // second.
        pending_->earlierClickOutput = gatheredLines().size();
        pending = line;
        return true;
    }
    // Needs both clicks still held: "click A", "click A" and "dblclick A" become the single line
    // "dblclick A", and the output of all three falls under it.
    if (pending.command == "click" && line.command == "dblclick" && pending.argument == line.argument &&
        pending_->earlierClick) {
        pending = line;
        pending_->earlierClick.reset();
        return true;
    }
    std::string_view joined;
    if (joinsAfter(pending.command, line.command, joined) && soonOnTheSameObject) {
        // The argument stays the press's, so a Shift held there is kept in the click.
        pending.command = std::string(joined);
        return true;
    }
    if (pending.command == "type" && line.command == "type" && since <= typingJoins) {
        pending.argument += line.argument;
        return true;
    }
    return false;
}

void SessionRecorder::begin(RecordedLine line) {
    writePending();
    lastLineTime_ = clock_.now();
    pending_ = PendingLine{std::move(line), lastLineTime_, std::nullopt, 0};
}

void SessionRecorder::openWait() {
    // A wait already open simply goes on, however many timers run in it. A new one counts from the
    // last line, not from now, so that no time is lost between them.
    if (pending_ && pending_->line.command == "wait") return;
    writePending();
    pending_ = PendingLine{{"wait", ""}, lastLineTime_, std::nullopt, 0};
}

void SessionRecorder::writePending() {
    if (!pending_) return;
    PendingLine pending = std::move(*pending_);
    pending_.reset();
    // Only now is the wait's length known: the clock has moved on since it was opened.
    if (pending.line.command == "wait") pending.line.argument = std::to_string(clock_.now() - pending.since);
    const std::string output = gatheredLines();
    dropGatheredLines();
    std::size_t written = 0;
    if (pending.earlierClick) {
        writeLine(*pending.earlierClick, output.substr(0, pending.earlierClickOutput));
        written = pending.earlierClickOutput;
    }
    writeLine(pending.line, output.substr(written));
    std::string error;
    if (!flushWritten(error) && writingFailed_) writingFailed_(error);
}

bool SessionRecorder::flushWritten(std::string& error) {
    // Cleared so that a cause left by some earlier call is not reported for this one.
    errno = 0;
    script_.flush();
    if (journal_.is_open()) journal_.flush();
    if (script_.good() && (!journal_.is_open() || journal_.good())) return true;
    const int why = errno;
    const std::string file = script_.good() ? scriptFile_.string() + ".transcript" : scriptFile_.string();
    error = "the recording stopped: " + file + " cannot be written" +
            (why != 0 ? std::string(" (") + std::strerror(why) + ")" : std::string());
    // A failed write ends the recording but not the session: the clock goes back to real time and
    // later inputs are no longer recorded.
    script_.close();
    journal_.close();
    pending_.reset();
    currentWindow_.reset();
    clock_.rejoinRealTime();
    return false;
}

void SessionRecorder::writeEarlierClick() {
    const std::string output = gatheredLines();
    writeLine(*pending_->earlierClick, std::string_view(output).substr(0, pending_->earlierClickOutput));
    gathered_.str(output.substr(pending_->earlierClickOutput));
    // Setting the text puts the write position back at the start; without this the next output
    // would overwrite what was kept.
    gathered_.seekp(0, std::ios::end);
    pending_->earlierClick.reset();
}

std::string SessionRecorder::gatheredLines() {
    // Flushed first, so that what the transcript still holds back is counted with the line it
    // belongs to.
    transcript_.flush();
    return gathered_.str();
}

void SessionRecorder::dropGatheredLines() {
    transcript_.flush();
    gathered_.str("");
}

void SessionRecorder::writeLine(const RecordedLine& line, std::string_view output) {
    script_ << line.text() << '\n';
    // A note in the script is a comment: a replay neither echoes nor carries it out.
    if (!journal_.is_open()) return;
    if (line.command != "#") play::Transcript(journal_).echo(line.text());
    journal_ << output;
}

// Time.

void SessionRecorder::catchUp(Runtime& runtime) {
    std::int64_t target = clock_.realNow();
    // A longer pause is cut to idleCap, so that a replay need not sit through it.
    if (target - clock_.now() > idleCap) target = clock_.now() + idleCap;
    target = lastLineTime_ + roundedToWaitStep(target - lastLineTime_);
    // Timers that ran since the line before may have taken the clock past the rounded time.
    while (target < clock_.now()) target += waitStep;
    // The difference may have either sign. After a line at 5000, real time 5014 gives target 5010
    // and a skip of 4; 5016 gives 5020 and a skip of -4.
    clock_.skip(clock_.realNow() - target);
    // A pause that rounds to nothing, such as 4 ms, gets no wait line.
    if (target == lastLineTime_ && !(pending_ && pending_->line.command == "wait")) return;
    // Opened before the time moves, so that what the timers show is gathered under the wait and
    // not under the line before it.
    openWait();
    runtime.advanceTime(target - clock_.now());
}

void SessionRecorder::beforeTask(Runtime& runtime) {
    // A recording moves the clock itself, for the tasks it records.
    if (isRecording()) return;
    runtime.advanceTime(std::max<std::int64_t>(clock_.realNow() - clock_.now(), 0));
}

void SessionRecorder::runDueTimers(Runtime& runtime) {
    // Goes from one due time to the next and asks again after each, since a timer may set or stop
    // others. An overdue one advances the clock by 0, never backwards.
    for (auto due = runtime.nextTimerDue(); due && *due <= clock_.realNow(); due = runtime.nextTimerDue()) {
        if (isRecording()) openWait();
        runtime.advanceTime(std::max<std::int64_t>(*due - clock_.now(), 0));
    }
}

std::int64_t SessionRecorder::millisecondsUntil(std::int64_t due) { return due - clock_.realNow(); }

// What the host shows.

void SessionRecorder::statusChanged(std::string_view text) {
    // The transcript takes output only during a recording, the screen at any time; the other
    // notifications below do the same.
    if (isRecording()) transcript_.statusChanged(text);
    screen_.statusChanged(text);
}

void SessionRecorder::infoBox(std::string_view title, std::string_view text) {
    if (isRecording()) transcript_.infoBox(title, text);
    screen_.infoBox(title, text);
}

void SessionRecorder::beeped() {
    if (isRecording()) transcript_.beeped();
    screen_.beeped();
}

void SessionRecorder::slept(std::int64_t milliseconds) {
    if (isRecording()) transcript_.slept(milliseconds);
    screen_.slept(milliseconds);
}

void SessionRecorder::focusMoved(FormInstance& form, std::string_view objectName) {
    if (isRecording()) transcript_.focusMoved(form, objectName);
    screen_.focusMoved(form, objectName);
}

void SessionRecorder::arrivalRefused(FormInstance& form, std::string_view objectName) {
    if (isRecording()) transcript_.arrivalRefused(form, objectName);
    screen_.arrivalRefused(form, objectName);
}

// Does not make the form current: one that another form opened gets its `use` line at its first
// recorded input.
void SessionRecorder::formOpened(FormInstance& form) {
    if (isRecording()) transcript_.formOpened(form);
    screen_.formOpened(form);
}

void SessionRecorder::formClosed(std::string_view title, std::uint16_t windowHandle) {
    if (isRecording()) {
        transcript_.formClosed(title, windowHandle);
        // However the form came to close, the next input in another window must name its window
        // again.
        if (currentWindow_ == windowHandle) currentWindow_.reset();
    }
    screen_.formClosed(title, windowHandle);
}

void SessionRecorder::journal(std::string_view line) {
    if (isRecording()) transcript_.journal(line);
    screen_.journal(line);
}

}  // namespace host::desk
