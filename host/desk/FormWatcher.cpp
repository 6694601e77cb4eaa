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
    std::error_code failure;
    state.written = std::filesystem::last_write_time(*file, failure);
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
    for (Watched& watched : watched_) {
        const FilesState now = stateOf(watched);
        if (now == watched.opened) {
            watched.settling.reset();
        } else if (watched.settling != now) {
            watched.settling = now;
        } else {
            watched.settling.reset();
            reopen(runtime, watched, now);
        }
    }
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

void FormWatcher::reopen(Runtime& runtime, Watched& watched, const FilesState& now) {
    const bool moduleChanged = now.module != watched.opened.module;
    watched.opened = now;  // whatever comes of it, the next change is the next thing to act on
    std::string error;
    // The new description is read before the open form is touched, so that a refused one
    // leaves the form usable.
    if (loadForm(watched.description, error) == nullptr) {
        page_.setNotice(watched.title + " not reopened, its new description is refused: " + error);
        return;
    }
    if (FormInstance* form = openFormOf(runtime, watched.description)) runtime.closeForm(*form);
    // The forms that ran the old module's code are gone now: the module can be loaded anew.
    if (moduleChanged) runtime.unloadFormModule(watched.moduleName);

    FormInstance* opened = runtime.openFormFile(watched.description, error);
    if (opened == nullptr) {
        watched.open = false;
        page_.setNotice(watched.title + " closed and not opened again: " + error);
        return;
    }
    watched.open = true;
    watched.title = opened->title();
    watched.moduleName = opened->moduleName();
    watched.module = runtime.formModuleFile(opened->moduleName());
    watched.opened = stateOf(watched);
    offer(opened->title());
    page_.setNotice("");
}

// A title changed in the description is offered in the page's list of forms as well.
void FormWatcher::offer(const std::string& title) {
    if (page_.isOpenable(title)) return;
    std::vector<std::string> titles = page_.snapshot().openableForms;
    titles.push_back(title);
    page_.setOpenableForms(std::move(titles));
}

}  // namespace host::desk
