// One click on a main tab of a linked pair (a 4-tab and a 6-tab group): the press and the
// release through the host's dispatch, the operate notification, the switch of the linked
// sub-group and the paint batch handed to the host, which draws nothing here. The clicks
// alternate between two main tabs, so that every click switches the sub-group.
//
// Counters: rssAfterThousandKiB and rssAfterRunKiB, the resident set after the first thousand
// clicks and after all of them, to show that clicking holds no memory.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/api/FormProgram.h"
#include "host/api/Picture.h"
#include "host/runtime/Clock.h"
#include "host/runtime/FormInstance.h"
#include "host/runtime/Object.h"
#include "host/runtime/Observer.h"
#include "host/runtime/Runtime.h"
#include "host/services/ImageTable.h"
#include "library/OvxLib.h"
#include "library/events/FocusMoves.h"
#include "library/events/MouseHandling.h"
#include "library/groups/GroupSetup.h"
#include "library/groups/LinkedTabs.h"
#include "library/items/Instance.h"
#include "library/items/Lifecycle.h"

namespace {

constexpr const char* moduleName = "clickBench";

std::string description() {
    std::string objects = R"({ "class": "Box", "name": "#ovxTabs_01", "rect": [150, 150, 6000, 450] })";
    for (int index = 1; index <= 4; ++index)
        objects += ",\n" R"({ "class": "Bitmap", "name": "#ovx501_0)" + std::to_string(index) +
                   R"(", "parent": "#ovxTabs_01", "rect": [)" + std::to_string((index - 1) * 1500) +
                   R"(, 0, 1200, 300], "tabStop": true })";
    objects += ",\n" R"({ "class": "Box", "name": "#ovxTabs_02", "rect": [150, 900, 2400, 2700] })";
    for (int index = 1; index <= 6; ++index)
        objects += ",\n" R"({ "class": "Bitmap", "name": "#ovx502_0)" + std::to_string(index) +
                   R"(", "parent": "#ovxTabs_02", "rect": [0, )" + std::to_string((index - 1) * 420) +
                   R"(, 2100, 360], "tabStop": true })";
    return R"({ "title": "Clicks", "module": ")" + std::string(moduleName) +
           R"(", "page": { "width": 9000, "height": 6000 }, "objects": [)" + objects + "] }\n";
}

void writeImageTable(const std::filesystem::path& directory) {
    const std::filesystem::path pictures = directory / "pictures";
    std::filesystem::create_directory(pictures);
    for (int code : {501, 502}) {
        for (int offset : {1000, 3000, 5000, 7000, 9000}) {
            auto png = host::Picture::fromPixels(2, 2, std::vector<std::uint32_t>(4, 0xFF204060)).pngBytes();
            std::ofstream file(pictures / (std::to_string(code + offset) + ".png"), std::ios::binary);
            file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }
    std::string error;
    if (!host::buildImageTable(pictures, directory / "ovxIcons.db", error)) throw std::runtime_error(error);
}

class ClickProgram final : public host::FormProgram {
public:
    ClickProgram(host::Host& host, olva::Instance& lib, std::int64_t& notifications)
        : host_(host), lib_(lib), notifications_(notifications) {}

    void install(host::MethodTable& methods) override {
        methods.on<host::Event>("", "open", [this](host::Event&) {
            host::UIObject top(host_), side(host_);
            top.attach("#ovxTabs_01");
            side.attach("#ovxTabs_02");
            olva::ovxInit(lib_, top, 1);
            olva::ovxInit(lib_, side, 1);
            olva::ovxLinkAttach(lib_, top, side);
        });
        methods.onCustom("", "ovxOperate", [this](host::Arguments&) { ++notifications_; });
        for (const char* group : {"#ovxTabs_01", "#ovxTabs_02"}) {
            for (const auto& [method, word] : {std::pair{"mouseDown", "down"}, std::pair{"mouseUp", "up"}}) {
                methods.on<host::MouseEvent>(group, method, [this, word = std::string(word)](host::MouseEvent& event) {
                    if (!event.isTargetSelf() && olva::anyMouse(lib_, event, word)) event.disableDefault();
                });
            }
            for (const char* word : {"depart", "canArrive", "arrive"}) {
                methods.on<host::MoveEvent>(group, word, [this, word = std::string(word)](host::MoveEvent& event) {
                    if (olva::anyMove(lib_, event, word)) event.disableDefault();
                });
            }
        }
    }

private:
    host::Host& host_;
    olva::Instance& lib_;
    std::int64_t& notifications_;
};

// The host of the benchmark shows nothing and keeps no journal.
class SilentObserver final : public host::Observer {
public:
    bool wantsJournal() const override { return false; }
};

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

host::Point insideOf(const host::Object& object) {
    const host::Rect rect = object.pageRect();
    return host::Point(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

void ClickOnLinkedMainTab(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "olva-click-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
    const std::filesystem::path directory = pattern;
    writeImageTable(directory);
    std::ofstream(directory / "clicks.json") << description();

    host::VirtualClock clock(host::localMilliseconds(2024, 5, 6, 9, 30, 0));
    SilentObserver observer;
    host::Settings settings;
    settings.formPath = settings.modulePath = settings.workingDirectory = directory;
    {
        host::Runtime runtime(settings, clock, observer);
        olva::Instance lib(runtime);
        olva::openLibrary(lib);
        std::int64_t notifications = 0;
        runtime.provideProgram(moduleName, [&](host::Host& host) {
            return std::make_unique<ClickProgram>(host, lib, notifications);
        });
        std::string error;
        host::FormInstance* form = runtime.openFormFile(directory / "clicks.json", error);
        if (!form) throw std::runtime_error(error);

        const host::Point tabs[] = {insideOf(*form->find("#ovx501_02")), insideOf(*form->find("#ovx501_03"))};
        auto clickOn = [&](std::int64_t count) {
            runtime.pointerMove(*form, tabs[count % 2]);
            runtime.buttonDown(*form, host::MouseButton::left);
            runtime.buttonUp(*form, host::MouseButton::left);
        };
        for (std::int64_t count = 0; count < 1000; ++count) clickOn(count);
        const long afterThousand = residentKiB();

        std::int64_t clicks = 0;
        for (auto _ : state) clickOn(clicks++);

        state.counters["rssAfterThousandKiB"] = static_cast<double>(afterThousand);
        state.counters["rssAfterRunKiB"] = static_cast<double>(residentKiB());
        state.counters["notifications"] = static_cast<double>(notifications);
        olva::closeLibrary(lib);
        runtime.closeForm(*form);
    }
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

// A million clicks for the memory figure; the run without a fixed count for the time alone.
BENCHMARK(ClickOnLinkedMainTab)->Iterations(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickOnLinkedMainTab)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
