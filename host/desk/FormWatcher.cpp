#include "host/desk/FormWatcher.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "host/desk/screen/DeskScreen.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/modules/FormLoader.h"

namespace host::desk {

namespace {

FormInstance* openFormOf(Runtime& runtime, const std::filesystem::path& description) {
    for (FormInstance* form : runtime.openForms())
        if (form->descriptionPath() == description) return form;
    return nullptr;
}

}  // namespace

FormWatcher::~FormWatcher() { stop(); }

void FormWatcher::start(EventThread& events, std::chrono::milliseconds interval) {
    looking_ = std::thread([this, &events, interval] {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, interval, [this] { return stopping_; })) {
            // One look waits at a time: a slow step does not pile looks up behind it.
            events.post([this](Runtime& runtime) { look(runtime); }, "watch forms");
        }
    });
}

void FormWatcher::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (looking_.joinable()) looking_.join();
}

FormWatcher::FileState FormWatcher::stateOf(const std::optional<std::filesystem::path>& file) {
    FileState state;
    struct stat status {};
    if (!file || ::stat(file->c_str(), &status) != 0) return state;
    state.exists = true;
    state.size = static_cast<std::uintmax_t>(status.st_size);
    state.identity = static_cast<std::uintmax_t>(status.st_ino);
    state.written = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return state;
}

// One number for the files of a folder, that changes when one of them is written, replaced,
// added or taken away.
static std::uint64_t folderSignature(const std::filesystem::path& folder) {
    std::uint64_t signature = 0;
    std::error_code failure;
    if (!std::filesystem::is_directory(folder, failure)) return signature;
    constexpr int mostFiles = 10000;  // a folder of pictures, not a disk
    int seen = 0;
    for (std::filesystem::recursive_directory_iterator entry(folder, failure), end; !failure && entry != end && seen < mostFiles;
         entry.increment(failure), ++seen) {
        struct stat status {};
        if (::lstat(entry->path().c_str(), &status) != 0) continue;
        std::uint64_t hash = std::hash<std::string>{}(entry->path().string());
        for (std::uint64_t part : {static_cast<std::uint64_t>(status.st_size), static_cast<std::uint64_t>(status.st_ino),
                                   static_cast<std::uint64_t>(status.st_mtim.tv_sec),
                                   static_cast<std::uint64_t>(status.st_mtim.tv_nsec)})
            hash = (hash ^ part) * 0x100000001b3ull;
        signature += hash;  // the order of the entries does not count
    }
    return signature;
}

FormWatcher::FilesState FormWatcher::stateOf(const Watched& watched) {
    const std::filesystem::path pictures = watched.description.parent_path() / watched.description.stem();
    return {stateOf(watched.description), stateOf(watched.module), folderSignature(pictures),
            stateOf(watched.description.parent_path() / "ovxIcons.db")};
}

FormWatcher::SourcesState FormWatcher::sourcesStateOf(const Watched& watched) {
    SourcesState state;
    if (watched.sources)
        for (const std::filesystem::path& file : watched.sources->files) state.push_back(stateOf(file));
    return state;
}

void FormWatcher::look(Runtime& runtime) {
    watchNewForms(runtime);
    // A form the person closed is no longer watched; one a reopen left closed still is.
    std::erase_if(watched_, [&](const Watched& watched) {
        return watched.open && openFormOf(runtime, watched.description) == nullptr;
    });
    buildChangedSources();
    takeFinishedBuilds();
    std::vector<Reopening> due;
    for (Watched& watched : watched_) {
        // What a build is still writing is not read until it ends.
        if (building(watched)) {
            watched.settling.reset();
            continue;
        }
        const FilesState now = stateOf(watched);
        if (now == watched.opened) {
            watched.settling.reset();
        } else if (watched.settling != now) {
            watched.settling = now;
        } else {
            watched.settling.reset();
            due.push_back({&watched, now.module != watched.opened.module});
            watched.opened = now;  // whatever comes of it, the next change is the next thing to act on
        }
    }
    if (!due.empty()) reopen(runtime, due);
}

void FormWatcher::watchNewForms(Runtime& runtime) {
    for (FormInstance* form : runtime.openForms()) {
        auto known = std::find_if(watched_.begin(), watched_.end(),
                                  [&](const Watched& watched) { return watched.description == form->descriptionPath(); });
        if (known != watched_.end()) continue;
        Watched watched{form->descriptionPath(), form->title(), form->moduleName(),
                        runtime.formModuleFile(form->moduleName()), {}, std::nullopt, true, std::nullopt, {}, std::nullopt};
        watched.opened = stateOf(watched);
        std::string error;
        watched.sources = readFormSources(watched.description, error);
        if (!error.empty()) page_.setNotice(form->title() + " is watched as built, its sources are not: " + error);
        watched.sourcesBuilt = sourcesStateOf(watched);
        watched_.push_back(std::move(watched));
    }
}

// Sources that changed and have settled are built, one build at a time for each command.
void FormWatcher::buildChangedSources() {
    for (Watched& watched : watched_) {
        if (!watched.sources) continue;
        const SourcesState now = sourcesStateOf(watched);
        if (now == watched.sourcesBuilt) {
            watched.sourcesSettling.reset();
            continue;
        }
        if (watched.sourcesSettling != now) {
            watched.sourcesSettling = now;
            continue;
        }
        const std::string command = commandText(watched.sources->buildCommand);
        std::unique_ptr<SourceBuild>& build = builds_[command];
        if (build == nullptr) build = std::make_unique<SourceBuild>();
        if (build->running()) continue;  // built again once this one ends, as the sources still differ
        watched.sourcesSettling.reset();
        watched.sourcesBuilt = now;
        std::string error;
        if (!build->start(watched.sources->buildCommand, error))
            page_.setNotice(watched.title + " is not built again: " + error);
    }
}

void FormWatcher::takeFinishedBuilds() {
    for (auto& [command, build] : builds_) {
        const std::optional<SourceBuild::Outcome> outcome = build->finished();
        if (outcome && !outcome->succeeded) page_.setNotice("the form's build step failed: " + outcome->failure);
    }
}

void FormWatcher::waitForBuilds() {
    for (auto& [command, build] : builds_) build->wait();
}

bool FormWatcher::building(const Watched& watched) const {
    if (!watched.sources) return false;
    auto build = builds_.find(commandText(watched.sources->buildCommand));
    return build != builds_.end() && build->second->running();
}

// All forms due are closed before any opens again, so that a module two of them run can be
// loaded anew for both.
void FormWatcher::reopen(Runtime& runtime, std::vector<Reopening>& due) {
    std::vector<std::string> notes;
    std::string error;
    // A new description is read before its open form is touched, so that a refused one leaves
    // the form usable.
    std::erase_if(due, [&](const Reopening& reopening) {
        if (loadForm(reopening.watched->description, error) != nullptr) return false;
        notes.push_back(reopening.watched->title + " not reopened, its new description is refused: " + error);
        return true;
    });
    // A changed module is loaded as a new build before any form is closed: one that cannot be
    // loaded leaves its forms running the build they have.
    std::vector<std::string> reloaded;
    std::erase_if(due, [&](const Reopening& reopening) {
        const Watched& watched = *reopening.watched;
        if (!reopening.moduleChanged || !runtime.formModuleFile(watched.moduleName)) return false;
        if (std::find(reloaded.begin(), reloaded.end(), watched.moduleName) != reloaded.end()) return false;
        FormInstance* form = openFormOf(runtime, watched.description);
        if (runtime.reloadFormModule(watched.moduleName, error)) {
            reloaded.push_back(watched.moduleName);
            return false;
        }
        notes.push_back(watched.title + (form != nullptr ? " keeps running " + moduleBuildLabel(*form) : " stays closed") +
                        ", its new module cannot be loaded: " + error);
        return true;
    });
    // A form opened after the module was built but before it was loaded again runs the build
    // before: it is reopened with the others.
    for (Watched& other : watched_) {
        if (std::find(reloaded.begin(), reloaded.end(), other.moduleName) == reloaded.end()) continue;
        if (std::any_of(due.begin(), due.end(), [&](const Reopening& reopening) { return reopening.watched == &other; }))
            continue;
        FormInstance* form = openFormOf(runtime, other.description);
        if (form != nullptr && form->moduleBuild() != runtime.formModuleBuild(other.moduleName))
            due.push_back({&other, true});
    }
    for (const Reopening& reopening : due)
        if (FormInstance* form = openFormOf(runtime, reopening.watched->description)) runtime.closeForm(*form);
    for (const Reopening& reopening : due) {
        Watched& watched = *reopening.watched;
        FormInstance* opened = runtime.openFormFile(watched.description, error);
        if (opened == nullptr) {
            watched.open = false;
            notes.push_back(watched.title + " closed and not opened again: " + error);
            continue;
        }
        watched.open = true;
        watched.title = opened->title();
        watched.moduleName = opened->moduleName();
        watched.module = runtime.formModuleFile(opened->moduleName());
        watched.opened = stateOf(watched);
        offer(opened->title());
        if (reopening.moduleChanged && !opened->moduleBuild().empty())
            notes.push_back(opened->title() + " now runs " + moduleBuildLabel(*opened));
    }
    std::string notice;
    for (const std::string& note : notes) notice += (notice.empty() ? "" : "; ") + note;
    page_.setNotice(notice);
}

// A title changed in the description is offered in the page's list of forms as well.
void FormWatcher::offer(const std::string& title) {
    if (page_.isOpenable(title)) return;
    std::vector<std::string> titles = page_.snapshot().openableForms;
    titles.push_back(title);
    page_.setOpenableForms(std::move(titles));
}

}  // namespace host::desk
