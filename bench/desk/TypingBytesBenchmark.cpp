// What a typed character costs the page: the notebook's note as the desk shows it (its screen
// draws each key's frame and files its patches in the page state), and the text the page's
// event stream then sends for the frames of that key, at scale 1 and 2. The note holds a few
// paragraphs first; a key typed at its end is the common case, one typed at the start of its
// first paragraph moves the rest of that paragraph on.
//
// Run from the build tree (it opens the bundled forms and data): bin/desk_typing_bytes_bench.
// Counters, the event text sent to the page for one key: frameBytesPerCharacter (the frames'
// events, the picture), allBytesPerCharacter (every event, the form's accessible description
// with its note among them), frameBytesPerBackspace; for a cursor move, frameBytesPerMove and
// allBytesPerMove.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/support/DemoData.h"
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

class DeskNotebook {
public:
    DeskNotebook(int scale, std::size_t noteLength) : directory_(bench::copyOfDemoData()), screen_(page_) {
        page_.setScale(scale);
        runtime_ = std::make_unique<host::Runtime>(host::Settings::installed(directory_.path()), clock_, screen_);
        screen_.attach(*runtime_);
        std::string error;
        form_ = runtime_->openForm("Demo #2", error);
        if (form_ == nullptr) throw std::runtime_error("cannot open the notebook: " + error);
        notes_ = form_->find("#notes");
        runtime_->moveTo(*form_, *notes_);
        std::string words;
        while (words.size() < noteLength) words += words.size() % 400 < 13 ? "\nA paragraph " : "word by word ";
        runtime_->paste(*form_, words.substr(0, noteLength));
        stream_.eventsFor(page_.snapshot());
    }
    ~DeskNotebook() {
        host::play::closeOpenForms(*runtime_);
        runtime_.reset();
    }

    void moveToTheStart() {
        runtime_->keyPress(*form_, host::VK_Home, "", {.control = true});
        stream_.eventsFor(page_.snapshot());
    }
    // What the page is sent: the frames' events (the pictures), and all events together (the
    // accessible description of the form among them).
    struct Bytes {
        std::size_t frames = 0;
        std::size_t all = 0;
    };
    static Bytes bytesOf(const std::string& events) {
        Bytes bytes{0, events.size()};
        for (std::size_t at = events.find("event: frame\n"); at != std::string::npos;
             at = events.find("event: frame\n", at + 1)) {
            const std::size_t end = events.find("\n\n", at);
            bytes.frames += (end == std::string::npos ? events.size() : end + 2) - at;
        }
        return bytes;
    }
    // The page's bytes for a move of the cursor one character left and the move back.
    Bytes moveLeftAndBack(Bytes& back) {
        runtime_->keyPress(*form_, host::VK_Left, "");
        const Bytes left = bytesOf(stream_.eventsFor(page_.snapshot()));
        runtime_->keyPress(*form_, host::VK_Right, "");
        back = bytesOf(stream_.eventsFor(page_.snapshot()));
        return left;
    }
    // The page's bytes for one typed character and the backspace that takes it back.
    Bytes typeAndTakeBack(Bytes& backspace) {
        runtime_->keyPress(*form_, 0, "x");
        const Bytes typed = bytesOf(stream_.eventsFor(page_.snapshot()));
        runtime_->keyPress(*form_, host::VK_Back, "");
        backspace = bytesOf(stream_.eventsFor(page_.snapshot()));
        return typed;
    }

private:
    host::play::SessionDirectory directory_;
    host::VirtualClock clock_{0};
    host::desk::PageState page_;
    host::desk::DeskScreen screen_;
    host::desk::EventStream stream_;
    std::unique_ptr<host::Runtime> runtime_;
    host::FormInstance* form_ = nullptr;
    host::Object* notes_ = nullptr;
};

void typeIntoTheNote(benchmark::State& state, bool atTheStart) {
    DeskNotebook notebook(static_cast<int>(state.range(0)), 2000);
    if (atTheStart) notebook.moveToTheStart();
    double frames = 0;
    double all = 0;
    double backspaceFrames = 0;
    std::int64_t keys = 0;
    for (auto _ : state) {
        DeskNotebook::Bytes backspace;
        const DeskNotebook::Bytes typed = notebook.typeAndTakeBack(backspace);
        frames += static_cast<double>(typed.frames);
        all += static_cast<double>(typed.all);
        backspaceFrames += static_cast<double>(backspace.frames);
        ++keys;
    }
    state.counters["frameBytesPerCharacter"] = frames / static_cast<double>(keys);
    state.counters["allBytesPerCharacter"] = all / static_cast<double>(keys);
    state.counters["frameBytesPerBackspace"] = backspaceFrames / static_cast<double>(keys);
}

void TypeAtTheEnd(benchmark::State& state) { typeIntoTheNote(state, false); }
BENCHMARK(TypeAtTheEnd)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void TypeAtTheStart(benchmark::State& state) { typeIntoTheNote(state, true); }
BENCHMARK(TypeAtTheStart)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A cursor move: the frame shows the cursor's new place, the form's description its new offset.
void MoveTheCursor(benchmark::State& state) {
    DeskNotebook notebook(static_cast<int>(state.range(0)), 2000);
    double frames = 0;
    double all = 0;
    std::int64_t moves = 0;
    for (auto _ : state) {
        DeskNotebook::Bytes back;
        const DeskNotebook::Bytes left = notebook.moveLeftAndBack(back);
        frames += static_cast<double>(left.frames + back.frames);
        all += static_cast<double>(left.all + back.all);
        moves += 2;
    }
    state.counters["frameBytesPerMove"] = frames / static_cast<double>(moves);
    state.counters["allBytesPerMove"] = all / static_cast<double>(moves);
}
BENCHMARK(MoveTheCursor)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
