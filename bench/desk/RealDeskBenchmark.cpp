// What a person runs on the desk: the shipped forms through their shipped glue, shown by the
// desk's own screen (the frame drawn where it changed, the accessible description kept and
// patched) and read out by a page's event stream, all as the desk does it on its event thread.
//
//   TemplateClick           a click on a top tab of ovx_Base, alternating between two tabs, on
//                           the event thread: the click, its frames and accessible patches filed
//   TemplateClickPageEvents the same, and the text of the page's events for it written out, as
//                           the page's stream thread writes it
//   NoteSwitch              a click on a side tab of Demo #2, which shows another note
//   TypingInANote/N         a key typed into a note of N characters and one taken back
//   ComposingInANote/N      an input method's composition at the end of a note of N
//                           characters growing by a character and shrinking again, drawn in it
//
// Counters: allocationsPerStep over the timed steps, eventBytesPerStep (what the page is sent).
// Run with --clicks=N it makes N template clicks (the event thread's part) and ends, for bench/run
// to count instructions.
// Run from the build tree: it opens the bundled forms and a copy of the demonstration data.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/support/DemoData.h"
#include "BenchmarkMain.h"
#include "CountingAllocator.h"
#include "host/api/Constants.h"
#include "host/desk/screen/DeskScreen.h"
#include "host/desk/protocol/EventStream.h"
#include "host/desk/protocol/PageState.h"
#include "host/play/ClosingForms.h"
#include "host/play/SessionDirectory.h"
#include "host/runtime/Clock.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Runtime.h"
#include "host/runtime/modules/Settings.h"

namespace {

class DeskOnForm {
public:
    explicit DeskOnForm(const std::string& title)
        : directory_(bench::copyOfDemoData()),
          screen_(page_),
          runtime_(std::make_unique<host::Runtime>(host::Settings::installed(directory_.path()), clock_, screen_)) {
        screen_.attach(*runtime_);
        page_.setOpenableForms({title});
        std::string error;
        form_ = runtime_->openForm(title, error);
        if (form_ == nullptr) throw std::runtime_error("cannot open " + title + ": " + error);
        readEvents();
    }
    ~DeskOnForm() {
        host::play::closeOpenForms(*runtime_);
        runtime_.reset();
    }

    void click(const char* name) {
        const host::Object* object = form_->find(name);
        if (object == nullptr) throw std::runtime_error(std::string("no object ") + name);
        const host::Rect rect = object->pageRect();
        runtime_->pointerMove(*form_, {rect.x + rect.width / 2, rect.y + rect.height / 2});
        runtime_->buttonDown(*form_, host::MouseButton::left);
        runtime_->buttonUp(*form_, host::MouseButton::left);
    }
    void key(int code, const char* character) { runtime_->keyPress(*form_, code, character); }
    void paste(const std::string& text) { runtime_->paste(*form_, text); }
    void compose(const std::string& text) { screen_.setComposing(form_->windowHandle(), text, text.size()); }

    // What the page's stream sends for the steps since the last look.
    std::size_t readEvents() { return stream_.eventsFor(page_.snapshot()).size(); }

private:
    host::play::SessionDirectory directory_;
    host::VirtualClock clock_{0};
    host::desk::PageState page_;
    host::desk::DeskScreen screen_;
    std::unique_ptr<host::Runtime> runtime_;
    host::desk::EventStream stream_;
    host::FormInstance* form_ = nullptr;
};

// Runs step over the timed loop after untimed ones, and counts what it makes.
template <typename Step>
void measureSteps(benchmark::State& state, DeskOnForm& desk, Step step, std::int64_t untimed = 1000) {
    std::int64_t count = 0;
    for (; count < untimed; ++count) step(count);
    desk.readEvents();
    const std::uint64_t allocationsBefore = bench::allocationsSoFar();
    const std::int64_t first = count;
    for (auto _ : state) step(count++);
    const auto timed = static_cast<double>(count - first);
    state.counters["allocationsPerStep"] = static_cast<double>(bench::allocationsSoFar() - allocationsBefore) / timed;
    // What the page is sent for one step, not the whole it is sent after falling behind.
    desk.readEvents();
    step(count++);
    state.counters["eventBytesPerStep"] = static_cast<double>(desk.readEvents());
}

void templateClick(DeskOnForm& desk, std::int64_t count) { desk.click(count % 2 == 0 ? "#ovx501_02" : "#ovx501_03"); }

void TemplateClick(benchmark::State& state) {
    DeskOnForm desk("ovx_Base");
    measureSteps(state, desk, [&](std::int64_t count) { templateClick(desk, count); });
}
BENCHMARK(TemplateClick)->Unit(benchmark::kMicrosecond);

void TemplateClickPageEvents(benchmark::State& state) {
    DeskOnForm desk("ovx_Base");
    measureSteps(state, desk, [&](std::int64_t count) {
        templateClick(desk, count);
        benchmark::DoNotOptimize(desk.readEvents());
    });
}
BENCHMARK(TemplateClickPageEvents)->Unit(benchmark::kMicrosecond);

void NoteSwitch(benchmark::State& state) {
    DeskOnForm desk("Demo #2");
    measureSteps(state, desk, [&](std::int64_t count) { desk.click(count % 2 == 0 ? "#ovx502_03" : "#ovx502_04"); });
}
BENCHMARK(NoteSwitch)->Unit(benchmark::kMicrosecond);

void TypingInANote(benchmark::State& state) {
    DeskOnForm desk("Demo #2");
    desk.click("#notes");
    std::string words;
    while (words.size() < static_cast<std::size_t>(state.range(0))) words += "word by word ";
    desk.paste(words.substr(0, static_cast<std::size_t>(state.range(0))));
    measureSteps(state, desk, [&](std::int64_t count) {
        if (count % 2 == 0)
            desk.key(0, "x");
        else
            desk.key(host::VK_Back, "");
    }, 50);
}
BENCHMARK(TypingInANote)->Arg(100)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void ComposingInANote(benchmark::State& state) {
    DeskOnForm desk("Demo #2");
    desk.click("#notes");
    std::string words;
    while (words.size() < static_cast<std::size_t>(state.range(0))) words += "word by word ";
    desk.paste(words.substr(0, static_cast<std::size_t>(state.range(0))));
    const std::string one = "\xE3\x81\x8B";             // "か"
    const std::string two = "\xE3\x81\x8B\xE3\x81\xAA";  // "かな"
    measureSteps(state, desk, [&](std::int64_t count) { desk.compose(count % 2 == 0 ? two : one); }, 50);
}
BENCHMARK(ComposingInANote)->Arg(100)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void countedClicks(std::int64_t clicks, const bench::FormShape&) {
    DeskOnForm desk("ovx_Base");
    for (std::int64_t count = 0; count < clicks; ++count) templateClick(desk, count);
}

}  // namespace

int main(int argc, char** argv) { return bench::benchmarkMain(argc, argv, countedClicks); }
