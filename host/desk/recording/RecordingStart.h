#pragma once
// Starting a recording in a desk that is already running: a replay starts from forms just
// opened on data it can have, so the desk closes its forms (writing their edits), notes which
// data the session now stands on, and opens the same forms again as the recording's first lines.

#include <filesystem>
#include <string>
#include <vector>

#include "host/desk/protocol/PageState.h"
#include "host/desk/recording/SessionRecorder.h"

namespace host::desk {

struct RecordingPlaces {
    std::filesystem::path script;         // the recording; its transcript goes beside it
    std::filesystem::path dataDirectory;  // the data the forms work on
    std::filesystem::path demoData;       // the bundled demonstration data
    std::vector<std::filesystem::path> formFolders{};  // the folders of forms the desk was given
};

// On the event thread. False with error saying why when the recording could not start; the
// forms are open again either way.
bool startRecording(Runtime& runtime, SessionRecorder& recorder, const RecordingPlaces& places, std::string& error);

// The desk's recordings: one asked for at the start (--record), or by the page's button,
// which records into the data directory's recordings folder. The page shows where.
struct DeskRecordings {
    SessionRecorder& recorder;
    PageState& page;
    std::filesystem::path dataDirectory;
    std::filesystem::path demoData;
    std::vector<std::filesystem::path> formFolders{};
};

bool startRecordingInto(Runtime& runtime, DeskRecordings& recordings, const std::filesystem::path& script,
                        std::string& error);
void stopRecording(DeskRecordings& recordings);
// What the page's button asks for; a recording that cannot start becomes a notice.
EventThread::Task recordTask(bool record, DeskRecordings& recordings);

// The folder under the data directory that a recording started from the page goes into; it
// is no part of the data a recording starts from, nor are the desk's own files (a leading dot).
inline constexpr std::string_view recordingsFolder = "recordings";

// "demo" when the data directory holds the demonstration data as it is bundled; else a copy
// of it made beside the script (SCRIPT.data) and named relative to the script's folder.
// Nothing, with error saying why, when the copy fails.
std::optional<std::string> dataToReplayOn(const RecordingPlaces& places, std::string& error);

// The folders of forms as a recording names them: relative to the script's folder, so that a
// recording and its forms can move together, unless the folder is on another root.
std::vector<std::string> formsToReplayWith(const RecordingPlaces& places);

}  // namespace host::desk
