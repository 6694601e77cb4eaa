#include "host/desk/Desk.h"

#include <algorithm>
#include <future>
#include <thread>

#include <pthread.h>
#include <signal.h>

#include "host/desk/AccessToken.h"
#include "host/desk/DataDirectory.h"
#include "host/desk/DeskScreen.h"
#include "host/desk/DeskServer.h"
#include "host/desk/EventThread.h"
#include "host/desk/FormWatcher.h"
#include "host/desk/PageState.h"
#include "host/runtime/FormInstance.h"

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

struct StartResult {
    std::vector<std::string> titles;  // of the forms opened
    std::string error;                // the first form that did not open, and why
};

// Opens the start forms on the event thread; the first failure ends the start.
StartResult openStartForms(Runtime& runtime, const std::vector<std::string>& forms) {
    StartResult result;
    for (const std::string& name : forms) {
        std::string error;
        FormInstance* form = runtime.openForm(name, error);
        if (form == nullptr) {
            result.error = "cannot open " + name + ": " + error;
            return result;
        }
        result.titles.push_back(form->title());
    }
    return result;
}

std::vector<std::string> formsToOffer(const std::vector<std::string>& openedTitles) {
    std::vector<std::string> offered = offeredForms();
    for (const std::string& title : openedTitles)
        if (std::find(offered.begin(), offered.end(), title) == offered.end()) offered.push_back(title);
    return offered;
}

std::string addressOf(const std::string& bindAddress, int port, const std::string& token) {
    const bool wildcard = bindAddress == "0.0.0.0" || bindAddress == "::";
    return "http://" + (wildcard ? std::string("127.0.0.1") : bindAddress) + ":" + std::to_string(port) +
           "/?token=" + token;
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

    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    PageState page;
    DeskScreen screen(page);
    RealClock clock;
    EventThread events(Settings::installed(*directory, options.formFolders), clock, screen);

    std::promise<StartResult> started;
    std::vector<std::string> forms = options.forms.empty() ? std::vector<std::string>{"ovx_Base"} : options.forms;
    events.post([&](Runtime& runtime) {
        screen.attach(runtime);
        started.set_value(openStartForms(runtime, forms));
    });
    StartResult start = started.get_future().get();
    if (!start.error.empty()) {
        err << "olva desk: " << start.error << "\n";
        page.stop();
        return couldNotStart;
    }
    page.setOpenableForms(formsToOffer(start.titles));

    const std::string token = makeAccessToken();
    DeskServer server(page, events, screen, token);
    const int port = server.bind(options.bindAddress, options.port);
    if (port < 0) {
        err << "olva desk: cannot listen on " << options.bindAddress << ":" << options.port << "\n";
        page.stop();
        return couldNotStart;
    }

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
    out << addressOf(options.bindAddress, port, token) << std::endl;

    int signal = 0;
    sigwait(&signals, &signal);

    watcher.stop();
    page.stop();
    server.stop();
    serving.join();
    events.stop();  // runs a look still waiting, while the watcher is there
    return stopped;
}

}  // namespace host::desk
