// A click on a main tab of a linked pair as the desk shows it: the click's steps, the frame of
// each step drawn where it changed, and the patches the page receives made ready and filed in
// the page state, all on the event thread as the desk does it; the page's event stream then
// writes them out. ClickAndFrame and its shapes take the frame's path alone (FrameScreen
// below, the steps of DeskScreen's picture); ClickWithTheDeskScreen takes the desk's screen
// itself, with all it does for each frame beside the picture (the accessible objects).
//
// Counters: allocationsPerClick over the timed clicks, patchesPerClick and patchPixelsPerClick
// (what travels to the page), and the resident set after the first thousand clicks and after
// all of them, now and at its most (peakRss...).

#include <benchmark/benchmark.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "BenchmarkMain.h"
#include "ClickForm.h"
#include "CountingAllocator.h"
#include "host/desk/screen/DeskScreen.h"
#include "host/desk/protocol/EventStream.h"
#include "host/desk/screen/FramePainter.h"
#include "host/desk/protocol/PageState.h"
#include "host/runtime/objects/FormInstance.h"

namespace {

// The frame's path of the desk's screen: each step's frame drawn where it changed and its
// patches filed in the page state, as DeskScreen does for a window's picture.
class FrameScreen final : public host::Observer {
public:
    explicit FrameScreen(host::desk::PageState& page) : page_(page) {}
    bool wantsJournal() const override { return false; }
    void formOpened(host::FormInstance& form) override {
        page_.addWindow({form.windowHandle(), form.title(), 0, 0});
        opened_ = true;
        screenChanged(form);
    }
    void screenChanged(host::FormInstance& form) override {
        if (!opened_) return;
        const host::desk::FramePainter::Painted painted = painter_.paint(form, 1, true);
        if (painted.frame == nullptr) return;
        if (painted.whole) {
            page_.publishWholeFrame(form.windowHandle(), 1, std::make_shared<host::render::Frame>(*painted.frame), {});
            return;
        }
        patches_.clear();
        for (std::size_t index = 0; index < painted.areas->size(); ++index) {
            const host::render::EncodedArea& pixels = (*painted.pixels)[index];
            patches_.push_back({(*painted.areas)[index], pixels.text,
                                pixels.png ? host::desk::PatchEncoding::png : host::desk::PatchEncoding::rgba});
        }
        page_.publishPatches(form.windowHandle(), *painted.frame, patches_, {});
    }

private:
    host::desk::PageState& page_;
    host::desk::FramePainter painter_;
    std::vector<host::desk::FramePatch> patches_;
    bool opened_ = false;
};

// A screen on a page state, set up as the desk sets it up before any form opens.
template <class Screen>
struct DeskSession {
    explicit DeskSession(const bench::ClickForm& form)
        : screen(page), session(form, screen, [this](host::Runtime& runtime) { attach(runtime); }) {}
    void attach(host::Runtime& runtime) {
        if constexpr (std::is_same_v<Screen, host::desk::DeskScreen>) screen.attach(runtime);
    }

    host::desk::PageState page;
    Screen screen;
    bench::ClickSession session;
};

struct PatchCount {
    std::uint64_t patches = 0;
    std::uint64_t pixels = 0;
};

// What the window's newest frame brought since the last look.
PatchCount newPatches(const host::desk::PageState& page, std::uint64_t& seenFrame) {
    PatchCount count;
    const host::desk::PageSnapshot snapshot = page.snapshot();
    for (const auto& [handle, picture] : snapshot.frames)
        for (const auto& update : picture.updates) {
            if (update.number <= seenFrame) continue;
            for (const auto& patch : update.patches) {
                ++count.patches;
                count.pixels += static_cast<std::uint64_t>(patch.area.width) * static_cast<std::uint64_t>(patch.area.height);
            }
            seenFrame = update.number;
        }
    return count;
}

template <class Screen>
void clickAndShow(benchmark::State& state, const bench::FormShape& shape) {
    bench::ClickForm form(shape);
    DeskSession<Screen> desk(form);
    std::int64_t clicks = 0;
    for (; clicks < 1000; ++clicks) desk.session.click(clicks);
    const long afterThousand = bench::residentKiB();
    const long peakAfterThousand = bench::peakResidentKiB();
    std::uint64_t seenFrame = 0;
    newPatches(desk.page, seenFrame);
    const std::uint64_t allocationsBefore = bench::allocationsSoFar();
    const std::int64_t first = clicks;

    for (auto _ : state) desk.session.click(clicks++);

    const auto timed = static_cast<double>(clicks - first);
    state.counters["allocationsPerClick"] = static_cast<double>(bench::allocationsSoFar() - allocationsBefore) / timed;
    // The page state keeps the last few updates only: one more click's patches stand for all.
    newPatches(desk.page, seenFrame);
    desk.session.click(clicks++);
    const PatchCount last = newPatches(desk.page, seenFrame);
    state.counters["patchesPerClick"] = static_cast<double>(last.patches);
    state.counters["patchPixelsPerClick"] = static_cast<double>(last.pixels);
    state.counters["rssAfterThousandKiB"] = static_cast<double>(afterThousand);
    state.counters["rssAfterRunKiB"] = static_cast<double>(bench::residentKiB());
    state.counters["peakRssAfterThousandKiB"] = static_cast<double>(peakAfterThousand);
    state.counters["peakRssAfterRunKiB"] = static_cast<double>(bench::peakResidentKiB());
}

void ClickAndFrame(benchmark::State& state) { clickAndShow<FrameScreen>(state, {}); }
BENCHMARK(ClickAndFrame)->Iterations(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickAndFrame)->Unit(benchmark::kMicrosecond);

void ClickAndFrameInOneGroup(benchmark::State& state) {
    clickAndShow<FrameScreen>(state, {.mainTabs = static_cast<int>(state.range(0))});
}
BENCHMARK(ClickAndFrameInOneGroup)->ArgName("tabs")->Arg(4)->Arg(1000)->Unit(benchmark::kMicrosecond);

void ClickAndFrameWithLinkedPairs(benchmark::State& state) {
    clickAndShow<FrameScreen>(state, {.linkedPairs = static_cast<int>(state.range(0))});
}
BENCHMARK(ClickAndFrameWithLinkedPairs)->ArgName("pairs")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void ClickWithTheDeskScreen(benchmark::State& state) { clickAndShow<host::desk::DeskScreen>(state, {}); }
BENCHMARK(ClickWithTheDeskScreen)->Unit(benchmark::kMicrosecond);

// The page's side of the desk's work: the text of the newest frames for a page that has seen
// the frame before them, as its event stream writes it.
void FrameEventText(benchmark::State& state) {
    bench::ClickForm form({});
    DeskSession<FrameScreen> desk(form);
    host::desk::EventStream stream;
    stream.eventsFor(desk.page.snapshot());
    std::int64_t clicks = 0;
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        desk.session.click(clicks++);
        const host::desk::PageSnapshot snapshot = desk.page.snapshot();
        state.ResumeTiming();
        bytes += stream.eventsFor(snapshot).size();
    }
    state.counters["bytesPerClick"] = static_cast<double>(bytes) / static_cast<double>(clicks);
}
BENCHMARK(FrameEventText)->Unit(benchmark::kMicrosecond);

void countedClicks(std::int64_t clicks, const bench::FormShape& shape) {
    bench::ClickForm form(shape);
    DeskSession<FrameScreen> desk(form);
    for (std::int64_t count = 0; count < clicks; ++count) desk.session.click(count);
}

}  // namespace

int main(int argc, char** argv) { return bench::benchmarkMain(argc, argv, countedClicks); }
