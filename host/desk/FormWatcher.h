#pragma once
// olva desk --watch: the forms open in the desk are reopened in place when their description,
// their pictures or their module file changes, so that a person who edits a form sees it as it
// now is. The form is closed and opened again through its own methods. A changed module is
// loaded anew first, as a new build (FormModules::reload): one that cannot be loaded, like a
// description the loader refuses, leaves the open form running as it is and puts the reason in
// the page's notice.
//
// A form a project built (FormSources) is followed back to its sources: when they change, the
// project's build step runs, and what it builds is then reopened as above; a build that fails
// puts its last lines in the notice.
//
// The watcher looks at the files on the event thread, where the forms are; a thread of its
// own only asks it to look, a few times a second. A change counts once the files have stayed
// as they are for one look, so that a file still being written is not read half-way.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/desk/events/EventThread.h"
#include "host/desk/FormSources.h"
#include "host/desk/protocol/PageState.h"
#include "host/runtime/Runtime.h"

namespace host::desk {

class FormWatcher {
public:
    explicit FormWatcher(PageState& page) : page_(page) {}
    // Stops the looking thread; a look already posted to the event thread must have run, or the
    // event thread must have stopped, before the watcher goes.
    ~FormWatcher();
    FormWatcher(const FormWatcher&) = delete;
    FormWatcher& operator=(const FormWatcher&) = delete;

    // Asks the event thread for a look every interval until stop.
    void start(EventThread& events, std::chrono::milliseconds interval);
    void stop();

    // One look, on the event thread: watches the forms opened since the last look, forgets
    // those the person closed, and reopens each form whose files changed and have settled.
    void look(Runtime& runtime);
    // Waits for the projects' build steps still running to end; the next look takes what they did.
    void waitForBuilds();

private:
    // What a file was like at a look: enough to tell that it was written or replaced.
    struct FileState {
        bool exists = false;
        std::int64_t written = 0;  // nanoseconds
        std::uintmax_t size = 0;
        std::uintmax_t identity = 0;  // the inode: an editor or a linker often puts a new file in place
        bool operator==(const FileState&) const = default;
    };
    struct FilesState {
        FileState description;
        FileState module;
        std::uint64_t pictures = 0;  // of the files in the form's folder of pictures, NAME/
        FileState looks;             // the image table of the form's folder, ovxIcons.db
        bool operator==(const FilesState&) const = default;
    };
    using SourcesState = std::vector<FileState>;
    struct Watched {
        std::filesystem::path description;
        std::string title;                            // as the form last opened
        std::string moduleName;                       // empty for a form without methods
        std::optional<std::filesystem::path> module;  // the file its module came from
        FilesState opened;                            // the files the open form was made from
        std::optional<FilesState> settling;           // a change seen at the last look
        bool open = true;  // false: closed by a reopen that could not open it again
        std::optional<FormSources> sources;           // of a form a project builds
        SourcesState sourcesBuilt;                    // the sources as the last build took them
        std::optional<SourcesState> sourcesSettling;  // a change of the sources seen at the last look
    };

    struct Reopening {
        Watched* watched;
        bool moduleChanged;
    };

    static FileState stateOf(const std::optional<std::filesystem::path>& file);
    static FilesState stateOf(const Watched& watched);
    static SourcesState sourcesStateOf(const Watched& watched);
    void watchNewForms(Runtime& runtime);
    void buildChangedSources();
    void takeFinishedBuilds();
    bool building(const Watched& watched) const;
    void reopen(Runtime& runtime, std::vector<Reopening>& due);
    void offer(const std::string& title);

    PageState& page_;
    std::vector<Watched> watched_;
    std::map<std::string, std::unique_ptr<SourceBuild>> builds_;  // by the build command's text

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread looking_;
};

}  // namespace host::desk
