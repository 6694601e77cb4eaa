// The memory a long-running host keeps for forms opened and closed beside one that stays open,
// as on the desk: Demo #3 open, the template opened and closed over and over. Prints the
// resident set after a warm-up and at the end, what each opening kept between the two, and
// how many forms the item library keeps state for.
//
//     host_form_openings [OPENINGS]    (default 100000)

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/api/Dates.h"
#include "host/runtime/Clock.h"
#include "host/runtime/Observer.h"
#include "host/runtime/Runtime.h"
#include "host/runtime/modules/Settings.h"
#include "support/FormsKept.h"
#include "support/ScratchDirectory.h"

namespace {

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

host::FormInstance& open(host::Runtime& runtime, const char* title) {
    std::string error;
    host::FormInstance* form = runtime.openForm(title, error);
    if (form == nullptr) {
        std::fprintf(stderr, "cannot open %s: %s\n", title, error.c_str());
        std::exit(1);
    }
    return *form;
}

}  // namespace

int main(int argc, char** argv) {
    const long openings = argc > 1 ? std::atol(argv[1]) : 100'000;
    constexpr long warmUp = 1'000;
    const std::filesystem::path build = OLVA_BENCH_BUILD_DIR;
    olva::test::ScratchDirectory folder{"openings"};
    std::filesystem::copy(build / "share/olva/demo", folder / "work", std::filesystem::copy_options::recursive);
    host::Settings settings;
    settings.formPath = build / "share/olva/forms";
    settings.modulePath = build / "lib/olva";
    settings.workingDirectory = folder / "work";
    host::VirtualClock clock(host::localMilliseconds(2024, 3, 5, 10, 30, 0));
    host::Observer quiet;
    host::Runtime runtime(settings, clock, quiet);

    open(runtime, "Demo #3");
    long before = 0;
    for (long opening = 1; opening <= openings; ++opening) {
        runtime.closeForm(open(runtime, "ovx_Base"));
        if (opening == warmUp) before = residentKilobytes();
    }
    const long after = residentKilobytes();
    std::printf("openings %ld: resident %ld KB after %ld, %ld KB at the end: %.3f KB per opening; "
                "the item library keeps state for %zu form(s)\n",
                openings, before, warmUp, after, static_cast<double>(after - before) / (openings - warmUp),
                olva::test::formsKeptByLibrary(runtime).value_or(0));
    return 0;
}
