// Typing into a long note of the notebook (Demo #2) as the desk does it: one key through the
// host (the text edited, laid out again, its cursor kept in view) and the window's picture
// brought up to date and made ready for the page by the desk's frame painter. The note is
// made of paragraphs of about 300 characters, as a person writes them, to the length given.
//
// Beside it: a cursor moved through a note, a note of one long paragraph, a note that is one
// unbreakable word, and a 500 KB text pasted before a key.
//
// Run from the build tree (it opens the bundled forms and data):
//   bin/text_long_note_bench                      the desk's time per key, and bytes per key
//   bin/text_long_note_bench keys LENGTH COUNT    types COUNT keys and stops, for callgrind
//                                                 (bench/text/instructions.sh)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/support/DemoData.h"
#include "host/api/Constants.h"
#include "host/desk/screen/FramePainter.h"
#include "host/play/ClosingForms.h"
#include "host/play/SessionDirectory.h"
#include "host/runtime/Clock.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Observer.h"
#include "host/runtime/Runtime.h"
#include "host/runtime/modules/Settings.h"

namespace {

enum class NoteShape { paragraphs, oneParagraph, oneWord };

// Paragraphs of words, each ending in a line break, to length characters; or one paragraph;
// or one word without a blank.
std::string noteOf(std::size_t length, NoteShape shape) {
    if (shape == NoteShape::oneWord) return std::string(length, 'w');
    const std::string paragraph =
        "Every look of a button is a picture from the image table, drawn at the place of the "
        "item and kept until the item changes; a tab keeps its own look while its group "
        "shows another page, and the notebook remembers which note was open last time, so "
        "that the person finds the note where it was left before the form closed.\r";
    std::string note;
    while (note.size() < length) note += paragraph;
    note.resize(length);
    if (shape == NoteShape::oneParagraph) std::replace(note.begin(), note.end(), '\r', ' ');
    return note;
}

class LongNote {
public:
    explicit LongNote(std::size_t length, NoteShape shape = NoteShape::paragraphs)
        : directory_(bench::copyOfDemoData()),
          runtime_(std::make_unique<host::Runtime>(host::Settings::installed(directory_.path()), clock_, observer_)) {
        runtime_->setTextMeasure(painter_.textMeasure());
        std::string error;
        form_ = runtime_->openForm("Demo #2", error);
        if (form_ == nullptr) throw std::runtime_error("cannot open the notebook: " + error);
        host::Object* notes = form_->find("#notes");
        runtime_->moveTo(*form_, *notes);
        runtime_->paste(*form_, noteOf(length, shape));
        // The cursor in the middle of the note, as when a person edits an older paragraph.
        notes->placeCursorAndMarker(static_cast<std::int32_t>(length / 2));
        notes->markChanged();
        paint();
    }
    ~LongNote() {
        host::play::closeOpenForms(*runtime_);
        runtime_.reset();
    }

    // A key typed and its frame; the bytes of pixels made for the page.
    std::size_t type(const char* character) {
        runtime_->keyPress(*form_, 0, character);
        return paint();
    }
    // The cursor moved one character right or left, and its frame.
    std::size_t move(int key) {
        runtime_->keyPress(*form_, key, "");
        return paint();
    }
    // A text pasted at the cursor, and its frame; the note's length after it.
    std::size_t paste(const std::string& text) {
        runtime_->paste(*form_, text);
        paint();
        return form_->find("#notes")->text().size();
    }

private:
    std::size_t paint() {
        const host::desk::FramePainter::Painted painted = painter_.paint(*form_, 1, true);
        std::size_t bytes = 0;
        if (painted.pixels != nullptr)
            for (const auto& pixels : *painted.pixels) bytes += pixels.text != nullptr ? pixels.text->size() : 0;
        return bytes;
    }

    host::play::SessionDirectory directory_;
    host::VirtualClock clock_{0};
    host::Observer observer_;
    host::desk::FramePainter painter_;
    std::unique_ptr<host::Runtime> runtime_;
    host::FormInstance* form_ = nullptr;
};

// The letters typed, words and blanks, so that every key makes a text not laid out before.
const char* keyAt(std::size_t index) {
    static const char* const keys[] = {"w", "o", "r", "d", " ", "b", "y", " "};
    return keys[index % std::size(keys)];
}

// A key typed, with its frame; the note grows by a few hundred characters over the run.
void typeAKeyIntoALongNote(benchmark::State& state) {
    LongNote note(static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0;
    std::size_t keys = 0;
    for (auto _ : state) bytes += note.type(keyAt(keys++));
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes_per_key"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(typeAKeyIntoALongNote)->Arg(10'000)->Arg(50'000)->Iterations(400)->Unit(benchmark::kMicrosecond);

// The same note as one paragraph without a line break (a pasted text): every key lays the
// whole paragraph out again.
void typeAKeyIntoOneLongParagraph(benchmark::State& state) {
    LongNote note(static_cast<std::size_t>(state.range(0)), NoteShape::oneParagraph);
    std::size_t bytes = 0;
    std::size_t keys = 0;
    for (auto _ : state) bytes += note.type(keyAt(keys++));
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes_per_key"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(typeAKeyIntoOneLongParagraph)->Arg(10'000)->Arg(50'000)->Iterations(100)->Unit(benchmark::kMicrosecond);

// The cursor moved right and back in a note of paragraphs: nothing of the text changes, so
// nothing is laid out again; the caret's rows are drawn.
void moveTheCursorInANote(benchmark::State& state) {
    LongNote note(static_cast<std::size_t>(state.range(0)));
    std::size_t moves = 0;
    for (auto _ : state) note.move(moves++ % 2 == 0 ? host::VK_Right : host::VK_Left);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(moveTheCursorInANote)->Arg(2'000)->Arg(50'000)->Iterations(400)->Unit(benchmark::kMicrosecond);

// A note that is one word without a blank, as long as a note may be: it breaks by character
// where it passes the field's width, and a key re-breaks the lines around it.
void typeAKeyIntoOneLongWord(benchmark::State& state) {
    LongNote note(static_cast<std::size_t>(state.range(0)), NoteShape::oneWord);
    for (auto _ : state) note.type("w");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(typeAKeyIntoOneLongWord)->Arg(4'000)->Arg(250'000)->Iterations(20)->Unit(benchmark::kMicrosecond);

// 500 KB pasted into a note, then a key: the paste is past the size limit, refused, and the
// key costs what a key in the note costs.
void pasteHalfAMegabyteThenAKey(benchmark::State& state) {
    LongNote note(10'000);
    const std::string pasted = noteOf(500'000, NoteShape::paragraphs);
    std::size_t length = 0;
    std::size_t keys = 0;
    for (auto _ : state) {
        state.PauseTiming();
        length = note.paste(pasted);
        state.ResumeTiming();
        note.type(keyAt(keys++));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["note_length_after_paste"] = static_cast<double>(length);
}
BENCHMARK(pasteHalfAMegabyteThenAKey)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "keys") == 0) {
        LongNote note(std::strtoul(argv[2], nullptr, 10));
        const unsigned long count = std::strtoul(argv[3], nullptr, 10);
        for (unsigned long key = 0; key < count; ++key) note.type(keyAt(key));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
