// Typing into the notebook's memo as the desk does it: one key through the host (the text
// edited, laid out again and its cursor kept in view) and the frame brought up to date by the
// painter that draws the desk's windows (no PNG encoding). The note is made long first, by
// the argument's number of characters, so that the cost of laying out a long note shows.
//
// Run from the build tree (it opens the bundled forms and data): bin/render_typing_bench.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/support/DemoData.h"
#include "host/api/Constants.h"
#include "host/play/ClosingForms.h"
#include "host/play/SessionDirectory.h"
#include "host/render/CairoTextMeasure.h"
#include "host/render/FormPainter.h"
#include "host/runtime/Clock.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Observer.h"
#include "host/runtime/Runtime.h"
#include "host/runtime/modules/Settings.h"
#include "host/runtime/objects/TextView.h"

namespace {

class Notebook {
public:
    explicit Notebook(std::size_t noteLength)
        : directory_(bench::copyOfDemoData()),
          runtime_(std::make_unique<host::Runtime>(host::Settings::installed(directory_.path()), clock_, observer_)),
          measure_(std::make_shared<host::render::CairoTextMeasure>()), painter_(1, measure_) {
        runtime_->setTextMeasure(measure_);
        std::string error;
        form_ = runtime_->openForm("Demo #2", error);
        if (form_ == nullptr) throw std::runtime_error("cannot open the notebook: " + error);
        notes_ = form_->find("#notes");
        runtime_->moveTo(*form_, *notes_);
        std::string words;
        while (words.size() < noteLength) words += "word by word ";
        runtime_->paste(*form_, words.substr(0, noteLength));
        painter_.paint(*form_);
    }
    ~Notebook() {
        host::play::closeOpenForms(*runtime_);
        runtime_.reset();
    }

    void typeAndPaint(const char* character) {
        runtime_->keyPress(*form_, 0, character);
        benchmark::DoNotOptimize(painter_.paint(*form_));
    }
    void backspaceAndPaint() {
        runtime_->keyPress(*form_, host::VK_Back, "");
        benchmark::DoNotOptimize(painter_.paint(*form_));
    }
    std::size_t layOut() const { return host::TextView(*notes_, *measure_).layout().lineCount(); }

private:
    host::play::SessionDirectory directory_;
    host::VirtualClock clock_{0};
    host::Observer observer_;
    std::unique_ptr<host::Runtime> runtime_;
    std::shared_ptr<host::render::CairoTextMeasure> measure_;
    host::render::FormPainter painter_;
    host::FormInstance* form_ = nullptr;
    host::Object* notes_ = nullptr;
};

// A key typed and one taken back, each with its frame: the note keeps its length.
void typeAKeyAndDrawTheFrame(benchmark::State& state) {
    Notebook notebook(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        notebook.typeAndPaint("x");
        notebook.backspaceAndPaint();
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(typeAKeyAndDrawTheFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The layout of the whole note alone.
void layOutTheNote(benchmark::State& state) {
    Notebook notebook(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(notebook.layOut());
}
BENCHMARK(layOutTheNote)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
