#include "host/desk/FormWatcher.h"

#include <sys/stat.h>

#include <algorithm>

#include "host/runtime/FormInstance.h"
#include "host/runtime/FormLoader.h"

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

FormWatcher::FilesState FormWatcher::stateOf(const Watched& watched) {
    return {stateOf(watched.description), stateOf(watched.module)};
}

void FormWatcher::look(Runtime& runtime) {
    watchNewForms(runtime);
    // A form the person closed is no longer watched; one a reopen left closed still is.
    std::erase_if(watched_, [&](const Watched& watched) {
        return watched.open && openFormOf(runtime, watched.description) == nullptr;
    });
    std::vector<Reopening> due;
    for (Watched& watched : watched_) {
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
                        runtime.formModuleFile(form->moduleName()), {}, std::nullopt, true};
        watched.opened = stateOf(watched);
        watched_.push_back(std::move(watched));
    }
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
    for (const Reopening& reopening : due)
        if (FormInstance* form = openFormOf(runtime, reopening.watched->description)) runtime.closeForm(*form);
    // The forms that ran an old module's code are gone now: the module can be loaded anew,
    // unless a form that is not being reopened runs it too.
    std::vector<std::string> keptModules;
    for (const Reopening& reopening : due) {
        const std::string& module = reopening.watched->moduleName;
        if (reopening.moduleChanged && runtime.formModuleFile(module) && !runtime.unloadFormModule(module))
            keptModules.push_back(module);
    }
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
        if (std::find(keptModules.begin(), keptModules.end(), watched.moduleName) != keptModules.end())
            notes.push_back(opened->title() + " reopened with the module it had: another open form runs " +
                            watched.moduleName + ", close it to load the module built again");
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
