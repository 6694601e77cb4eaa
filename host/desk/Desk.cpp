#include "host/desk/Desk.h"

#include <algorithm>
#include <future>
#include <thread>

#include <pthread.h>
#include <signal.h>

#include "host/desk/DataDirectory.h"
#include "host/desk/DeskLayout.h"
#include "host/desk/events/DeskClock.h"
#include "host/desk/screen/DeskScreen.h"
#include "host/desk/DeskServer.h"
#include "host/desk/events/EventThread.h"
#include "host/desk/FormWatcher.h"
#include "host/desk/http/HttpServer.h"
#include "host/desk/KeptStart.h"
#include "host/desk/protocol/PageState.h"
#include "host/desk/recording/RecordingStart.h"
#include "host/desk/recording/SessionRecorder.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/services/TableStore.h"

namespace host::desk {

namespace {

constexpr int couldNotStart = 2;
constexpr int stopped = 0;
constexpr std::chrono::milliseconds watchInterval{250};

// The signals that stop the desk, held back from every thread so that the main thread takes
// them with sigwait; the threads started later inherit the mask.
sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

std::vector<std::string> formsToOffer(const std::vector<std::string>& openedTitles) {
    std::vector<std::string> offered = offeredForms();
    for (const std::string& title : openedTitles)
        if (std::find(offered.begin(), offered.end(), title) == offered.end()) offered.push_back(title);
    return offered;
}

// On the event thread, once the page can be served: a form's open methods may show a box,
// which waits for the person on the page. A form that cannot open is reported where the desk
// was started and on the page, and the others open all the same. Then the page is given the
// windows' places as they were left, for the forms that opened.
EventThread::Task startFormsTask(std::vector<std::string> forms, DeskLayout kept, PageState& page,
                                 SessionRecorder& recorder, std::ostream& err) {
    return [forms = std::move(forms), kept = std::move(kept), &page, &recorder, &err](Runtime& runtime) {
        std::vector<std::string> titles;
        std::string failures;
        for (const std::string& name : forms) {
            if (page.isStopping()) return;
            std::string error;
            recorder.recordOpen(runtime, name);
            FormInstance* form = runtime.openForm(name, error);
            recorder.openEnded(runtime, form);
            if (form != nullptr) {
                titles.push_back(form->title());
                continue;
            }
            const std::string failure = "cannot open " + name + ": " + error;
            err << "olva desk: " << failure << std::endl;
            failures += (failures.empty() ? "" : "; ") + failure;
        }
        page.setOpenableForms(formsToOffer(titles));
        if (!failures.empty()) page.setNotice(failures);
        page.setLayout(layoutJson(layoutOfOpened(kept, titles)));
    };
}

// The forms named at the start, or else those open when the desk last stopped here (from the
// back to the front), or else the template.
std::vector<std::string> startForms(const DeskOptions& options, const std::optional<DeskLayout>& kept) {
    if (!options.forms.empty()) return options.forms;
    if (!kept) return {"ovx_Base"};
    std::vector<std::string> forms;
    for (const WindowPlace& place : kept->windows) forms.push_back(place.title);
    return forms;
}

// The port asked for, or else the one of the last start here while it is free, or else any.
int bindPort(DeskServer& server, const DeskOptions& options, const std::filesystem::path& directory,
             std::ostream& err) {
    if (options.port) return server.bind(options.bindAddress, *options.port);
    const std::optional<int> kept = keptPort(directory);
    if (kept && server.bind(options.bindAddress, *kept) > 0) return *kept;
    const int bound = server.bind(options.bindAddress, 0);
    if (kept && bound > 0)
        err << "olva desk: port " << *kept << " of the last start is taken: the desk listens on port " << bound
            << ", where a page left open on the other does not find it\n";
    return bound;
}

}  // namespace

const std::vector<std::string>& offeredForms() {
    static const std::vector<std::string> forms{"ovx_Base", "Demo #1", "Demo #2", "Demo #3", "Demo #4"};
    return forms;
}

int runDesk(const DeskOptions& options, std::ostream& out, std::ostream& err) {
    std::optional<std::filesystem::path> directory = options.directory ? options.directory : defaultDataDirectory();
    if (!directory) {
        err << "olva desk: no data directory: set HOME or XDG_DATA_HOME, or give --dir\n";
        return couldNotStart;
    }
    std::string error;
    if (!prepareDataDirectory(*directory, Settings::home() / "share" / "olva" / "demo", error)) {
        err << "olva desk: " << error << "\n";
        return couldNotStart;
    }
    std::shared_ptr<TableStore> tableStore;
    if (!options.tables.empty()) {
        tableStore = makePostgresTableStore(options.tables, *directory, error);
        if (!tableStore) {
            err << "olva desk: " << error << "\n";
            return couldNotStart;
        }
    }
    std::string warning;
    const std::string token = keptAccessToken(*directory, options.newToken, warning);
    if (!warning.empty()) err << "olva desk: " << warning << "\n";
    std::string layoutWarning;
    const std::optional<DeskLayout> kept = keptLayout(*directory, layoutWarning);
    if (!layoutWarning.empty()) err << "olva desk: " << layoutWarning << "\n";

    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    PageState page;
    page.setOpenableForms(offeredForms());
    DeskScreen screen(page);
    DeskClock clock;
    SessionRecorder recorder(screen, clock);
    DeskRecordings recordings{recorder, page, *directory, Settings::home() / "share" / "olva" / "demo",
                              options.formFolders};
    recorder.whenWritingFails([&](const std::string& message) {
        err << "olva desk: " << message << std::endl;
        page.setRecording("");
        page.setNotice(message);
    });
    Settings settings = Settings::installed(*directory, options.formFolders);
    settings.tableStore = tableStore;
    EventThread events(std::move(settings), clock, recorder, &recorder);
    // A recording asked for at the start holds the start forms' opening.
    std::promise<std::string> attached;
    events.post([&](Runtime& runtime) {
        screen.attach(runtime);
        std::string recordingError;
        if (options.record) startRecordingInto(runtime, recordings, *options.record, recordingError);
        attached.set_value(recordingError);
    });
    if (const std::string recordingError = attached.get_future().get(); !recordingError.empty()) {
        err << "olva desk: " << recordingError << "\n";
        page.stop();
        return couldNotStart;
    }

    DeskServer server(page, events, screen, token, recordings);
    if (options.testHooks) server.offerTestHooks();
    const int port = bindPort(server, options, *directory, err);
    if (port < 0) {
        err << "olva desk: " << whyCannotListen(options.bindAddress, options.port.value_or(0)) << "\n";
        page.stop();
        return couldNotStart;
    }
    if (std::string portError; !keepPort(*directory, port, portError))
        err << "olva desk: cannot keep the port (" << portError << "): the next start may take another\n";

    std::thread serving([&] {
        if (!server.serve()) {
            err << "olva desk: the server stopped\n";
            kill(getpid(), SIGTERM);
        }
    });
    FormWatcher watcher(page);
    if (options.watch) {
        watcher.start(events, watchInterval);
        err << "olva desk: reopening forms whose description or module changes\n";
    }
    err << "olva desk: data in " << directory->string() << "\n";
    if (tableStore) err << "olva desk: tables on " << tableStore->place() << "\n";
    if (options.record) err << "olva desk: recording the session into " << options.record->string() << "\n";
    out << server.address() << std::endl;
    events.post(startFormsTask(startForms(options, kept), kept.value_or(DeskLayout{}), page, recorder, err));

    int signal = 0;
    sigwait(&signals, &signal);
    // The step under way ends first and the forms write their edits, which may take a while:
    // a second signal ends the desk at once.
    err << "olva desk: stopping (interrupt again to stop at once)" << std::endl;
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);

    watcher.stop();
    page.stop();
    server.stop();
    serving.join();
    // The recording ends with what the person did: the forms that close as the desk stops
    // are no part of it.
    events.post([&](Runtime&) { stopRecording(recordings); });
    events.stop();  // runs a look still waiting, while the watcher is there
    return stopped;
}

}  // namespace host::desk
