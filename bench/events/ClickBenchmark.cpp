// A click on a main tab of a linked pair: the pointer moved onto the tab, the press and the
// release through the host's dispatch, the operate notification, the switch of the linked
// sub-group and the paint batch handed to the host, which draws nothing here.
//
// Counters: allocationsPerClick over the timed clicks; rssAfterThousandKiB and rssAfterRunKiB,
// the resident set after the first thousand clicks and after all of them, and the same of the
// most it has been (peakRss...), to show that clicking holds no memory. The shapes show that a click costs the same on a form with many
// items in the group, or many linked pairs, as on the template's four and one.

#include <benchmark/benchmark.h>

#include "BenchmarkMain.h"
#include "ClickForm.h"
#include "CountingAllocator.h"

namespace {

void clickOn(benchmark::State& state, const bench::FormShape& shape) {
    bench::ClickForm form(shape);
    bench::SilentObserver observer;
    bench::ClickSession session(form, observer);
    std::int64_t clicks = 0;
    for (; clicks < 1000; ++clicks) session.click(clicks);
    const long afterThousand = bench::residentKiB();
    const long peakAfterThousand = bench::peakResidentKiB();
    const std::uint64_t allocationsBefore = bench::allocationsSoFar();
    const std::int64_t first = clicks;

    for (auto _ : state) session.click(clicks++);

    const auto timed = static_cast<double>(clicks - first);
    state.counters["allocationsPerClick"] = static_cast<double>(bench::allocationsSoFar() - allocationsBefore) / timed;
    state.counters["rssAfterThousandKiB"] = static_cast<double>(afterThousand);
    state.counters["rssAfterRunKiB"] = static_cast<double>(bench::residentKiB());
    state.counters["peakRssAfterThousandKiB"] = static_cast<double>(peakAfterThousand);
    state.counters["peakRssAfterRunKiB"] = static_cast<double>(bench::peakResidentKiB());
    if (session.notifications() != clicks) state.SkipWithError("a click did not reach the form's ovxOperate");
}

void ClickOnLinkedMainTab(benchmark::State& state) { clickOn(state, {}); }
// A million clicks for the memory figure; the run without a fixed count for the time alone.
BENCHMARK(ClickOnLinkedMainTab)->Iterations(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickOnLinkedMainTab)->Unit(benchmark::kMicrosecond);

void ClickInOneGroup(benchmark::State& state) { clickOn(state, {.mainTabs = static_cast<int>(state.range(0))}); }
BENCHMARK(ClickInOneGroup)->ArgName("tabs")->Arg(4)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void ClickWithLinkedPairs(benchmark::State& state) {
    clickOn(state, {.linkedPairs = static_cast<int>(state.range(0))});
}
BENCHMARK(ClickWithLinkedPairs)->ArgName("pairs")->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void countedClicks(std::int64_t clicks, const bench::FormShape& shape) {
    bench::ClickForm form(shape);
    bench::SilentObserver observer;
    bench::ClickSession session(form, observer);
    for (std::int64_t count = 0; count < clicks; ++count) session.click(count);
}

}  // namespace

int main(int argc, char** argv) { return bench::benchmarkMain(argc, argv, countedClicks); }
