/*
 * Takes a running desk into and out of a recording that can be replayed. The open forms are closed
 * before the data is compared with the demonstration data or copied beside the script; then the
 * recorder starts, and the same forms are opened again through it as the first lines.
 * startRecordingInto and stopRecording also tell the page, and recordTask wraps both for the event
 * thread under a file name still free.
 */
#include "host/desk/recording/RecordingStart.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "host/play/ScriptDirectives.h"
#include "host/play/StartTime.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Runtime.h"

namespace host::desk {

namespace fs = std::filesystem;

namespace {

// The recordings, and the desk's own files (its token and port, named with a leading dot):
// never data a replay works on, and the token never goes into a recording.
bool isLeftOut(const fs::path& relative) {
    if (relative.empty()) return false;
    // Only the first component counts: "recordings/a.play" is left out, "old/recordings/a.play" is
    // kept.
    if (*relative.begin() == fs::path(recordingsFolder)) return true;
    return relative.filename().string().starts_with('.');
}

// Every file below folder by its path relative to it, what isLeftOut left out.
std::map<fs::path, fs::path> filesBelow(const fs::path& folder) {
    std::map<fs::path, fs::path> files;
    std::error_code failure;
    for (auto entry = fs::recursive_directory_iterator(folder, failure); !failure && entry != fs::end(entry);
         entry.increment(failure)) {
        const fs::path relative = entry->path().lexically_relative(folder);
        if (isLeftOut(relative)) {
            // Skipping the entry alone would still let the walk go down into the folder, where a
            // file's own name need not look left out.
            if (entry->is_directory()) entry.disable_recursion_pending();
            continue;
        }
        // Folders get no entry of their own, so an empty one is neither compared nor copied.
        if (entry->is_regular_file()) files.emplace(relative, entry->path());
    }
    return files;
}

bool sameBytes(const fs::path& left, const fs::path& right) {
    std::error_code failure;
    // A size that cannot be read is the same largest value for either file, so two failures
    // compare equal; the check of failure catches them.
    if (fs::file_size(left, failure) != fs::file_size(right, failure) || failure) return false;
    std::ifstream a(left, std::ios::binary);
    std::ifstream b(right, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(a), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(b), std::istreambuf_iterator<char>());
}

bool holdsTheSameFiles(const fs::path& folder, const fs::path& other) {
    const auto ours = filesBelow(folder);
    const auto theirs = filesBelow(other);
    // With equal counts, finding each of our files among theirs is enough: {a, b} against {a, b,
    // c} fails here, against {a, c} at the lookup of b.
    if (ours.size() != theirs.size()) return false;
    for (const auto& [relative, path] : ours) {
        auto found = theirs.find(relative);
        if (found == theirs.end() || !sameBytes(path, found->second)) return false;
    }
    return true;
}

bool copyData(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code failure;
    // Files left from an earlier recording into the same script would otherwise mix with the new
    // copy.
    fs::remove_all(to, failure);
    for (const auto& [relative, path] : filesBelow(from)) {
        fs::create_directories((to / relative).parent_path(), failure);
        if (!failure) fs::copy_file(path, to / relative, fs::copy_options::overwrite_existing, failure);
        if (failure) {
            error = "cannot copy the data to " + to.string() + ": " + failure.message();
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> dataToReplayOn(const RecordingPlaces& places, std::string& error) {
    if (holdsTheSameFiles(places.dataDirectory, places.demoData)) return std::string(play::demonstrationData);
    const fs::path copy = places.script.string() + ".data";
    if (!copyData(places.dataDirectory, copy, error)) return std::nullopt;
    // The copy lies beside the script, so its bare name is enough: s.play gives s.play.data.
    return copy.filename().string();
}

std::vector<std::string> formsToReplayWith(const RecordingPlaces& places) {
    std::vector<std::string> forms;
    std::error_code failure;
    const fs::path scriptFolder = fs::absolute(places.script, failure).parent_path();
    for (const fs::path& folder : places.formFolders) {
        const fs::path absolute = fs::absolute(folder, failure).lexically_normal();
        // Compares the paths as text, so both are made absolute first: forms in /d/forms and a
        // script in /d/recordings give "../forms".
        const fs::path relative = absolute.lexically_relative(scriptFolder);
        forms.push_back(relative.empty() ? absolute.string() : relative.string());
    }
    return forms;
}

bool startRecording(Runtime& runtime, SessionRecorder& recorder, const RecordingPlaces& places, std::string& error) {
    recorder.stop();
    // Checked before a form is closed, so a refused script leaves the forms as they are.
    if (!canRecordInto(places.script, error)) return false;
    std::vector<std::string> titles;
    std::vector<std::uint16_t> windows;
    for (FormInstance* form : runtime.openForms()) {
        titles.push_back(form->title());
        windows.push_back(form->windowHandle());
    }
    // Closing one form may close another: each is looked up again.
    for (std::uint16_t window : windows)
        if (FormInstance* form = runtime.findForm(window)) runtime.closeForm(*form);

    bool started = false;
    if (auto data = dataToReplayOn(places, error)) {
        // Read before the first form is opened again, so that the header can name the handle the
        // replay's windows start from.
        const std::uint16_t firstHandle = runtime.nextWindowHandle();
        started = recorder.start(places.script, {*data, firstHandle, formsToReplayWith(places)}, error);
    }
    for (const std::string& title : titles) {
        // Recorded before the form opens, so that what the opening shows is gathered under its
        // line. Without a recording this and openEnded do nothing, and the forms still come back.
        recorder.recordOpen(runtime, title);
        std::string openError;
        recorder.openEnded(runtime, runtime.openForm(title, openError));
    }
    return started;
}

bool startRecordingInto(Runtime& runtime, DeskRecordings& recordings, const fs::path& script, std::string& error) {
    const RecordingPlaces places{script, recordings.dataDirectory, recordings.demoData, recordings.formFolders};
    const bool started = startRecording(runtime, recordings.recorder, places, error);
    recordings.page.setRecording(started ? script.string() : std::string());
    return started;
}

void stopRecording(DeskRecordings& recordings) {
    recordings.recorder.stop();
    recordings.page.setRecording("");
}

EventThread::Task recordTask(bool record, DeskRecordings& recordings) {
    // The task holds a reference, so recordings must outlive it.
    return [record, &recordings](Runtime& runtime) {
        if (!record) return stopRecording(recordings);
        if (recordings.recorder.isRecording()) return;
        const fs::path folder = recordings.dataDirectory / recordingsFolder;
        std::error_code failure;
        fs::create_directories(folder, failure);
        // Named by its start, without the colons that other systems' file names refuse.
        std::string stamp = play::startTimeText(runtime.clock().now());
        std::replace(stamp.begin(), stamp.end(), ':', '-');
        fs::path script = folder / ("session-" + stamp + ".play");
        // A name already taken gets a number from 2 on: session-T.play, then session-T-2.play.
        for (int again = 2; fs::exists(script, failure); ++again)
            script = folder / ("session-" + stamp + "-" + std::to_string(again) + ".play");
        std::string error;
        if (!startRecordingInto(runtime, recordings, script, error)) recordings.page.setNotice(error);
    };
}

}  // namespace host::desk
