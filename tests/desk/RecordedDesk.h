#pragma once
// A desk without its server and event thread, on a virtual "real time" that the test moves
// on: the page's requests run as the desk's tasks do, one after another, with the timers
// running as the event thread runs them between tasks. A person stands by and answers every
// information box the forms show. What it records is replayed with `olva play`.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "host/desk/AccessibleRequests.h"
#include "host/desk/events/DeskClock.h"
#include "host/desk/screen/DeskScreen.h"
#include "host/desk/PageCommands.h"
#include "host/desk/protocol/PageKeys.h"
#include "host/desk/protocol/PageState.h"
#include "host/desk/recording/RecordingStart.h"
#include "host/desk/recording/SessionRecorder.h"
#include "host/play/FormObjects.h"
#include "host/play/LibraryState.h"
#include "host/play/ShowLines.h"
#include "host/play/Transcript.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/Runtime.h"
#include "support/ScratchDirectory.h"
#include "support/ObjectOfClass.h"

namespace host::desk::testing {

inline const std::filesystem::path buildTree = OLVA_TEST_BUILD_DIR;

inline std::string fileText(const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    std::ostringstream text;
    text << input.rdbuf();
    return text.str();
}

// What `olva play FILE` prints.
inline std::string replayed(const std::filesystem::path& script) {
    const std::string command = "\"" + (buildTree / "bin/olva").string() + "\" play \"" + script.string() + "\"";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "(olva play did not start)";
    std::string transcript;
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) transcript.append(buffer, read);
    ::pclose(pipe);
    return transcript;
}

class RecordedDesk {
public:
    // The person's time starts a quarter second into a second, as it does for nobody in particular.
    explicit RecordedDesk(std::int64_t start = localMilliseconds(2026, 12, 22, 7, 30, 0) + 250)
        : RecordedDesk(start, {}) {}
    // A desk given folders of forms of one's own, as --forms gives them.
    RecordedDesk(std::int64_t start, std::vector<std::filesystem::path> formFolders)
        : realTime_(start), formFolders_(std::move(formFolders)) {
        std::filesystem::copy(buildTree / "share/olva/demo", data(), std::filesystem::copy_options::recursive);
        runtime_ = std::make_unique<Runtime>(Settings::installed(data(), formFolders_), clock_, recorder_);
        screen_.attach(*runtime_);
        person_ = std::thread([this] { answerBoxes(); });
    }
    ~RecordedDesk() {
        recorder_.stop();
        page_.stop();
        person_.join();
        runtime_.reset();
    }

    std::filesystem::path data() const { return folder_ / "data"; }
    std::filesystem::path script() const { return folder_ / "session.play"; }
    std::filesystem::path folder() const { return folder_.path(); }
    Runtime& runtime() { return *runtime_; }
    PageState& page() { return page_; }
    SessionRecorder& recorder() { return recorder_; }
    DeskRecordings& recordings() { return recordings_; }

    void startRecording() {
        std::string error;
        run([&](Runtime& runtime) { ASSERT_TRUE(startRecordingInto(runtime, recordings_, script(), error)) << error; });
    }
    void stopRecording() { run([&](Runtime&) { desk::stopRecording(recordings_); }); }

    // Time passes for the person; the timers due meanwhile run as the event thread runs them.
    void idle(std::int64_t milliseconds) {
        realTime_.advance(milliseconds);
        recorder_.runDueTimers(*runtime_);
    }

    // What the desk's forms show now, as `show` lines would print it: for each open form its
    // items' state and pictures and the text of each named text and field. A replay that ends
    // with the same script lines must print the same.
    struct Look {
        std::string script;
        std::string transcript;
    };
    Look look() {
        Look look;
        std::ostringstream printed;
        play::Transcript transcript(printed);
        auto command = [&](const std::string& line) {
            look.script += line + "\n";
            transcript.echo(line);
        };
        for (FormInstance* form : runtime_->openForms()) {
            command("use " + form->title());
            std::string problem;
            if (auto state = play::itemStateOf(*runtime_, *form, problem)) {
                command("show state");
                for (const std::string& line : play::stateLines(std::move(*state))) transcript.write(line);
            }
            command("show items");
            for (const Object* object : form->objectsInContainmentOrder()) {
                if (object->is(ObjectClass::bitmap) && play::isItemName(object->name()))
                    transcript.write(play::itemLine(object->name(), olva::test::objectAs<host::BitmapObject>(*object).picture()));
            }
            for (const Object* object : form->objectsInContainmentOrder()) {
                auto text = play::textOf(*object);
                if (!text || object->name().starts_with("#" + std::string(object->className()))) continue;
                command("show text " + object->name());
                for (const std::string& line : play::textLines(object->name(), *text)) transcript.write(line);
            }
        }
        transcript.flush();
        look.transcript = printed.str();
        return look;
    }

    void open(const std::string& title) { run(openTask(title, page_, recorder_)); }
    void close(const std::string& title) { run(closeTask(window(title), recorder_)); }

    void hover(const std::string& title, const std::string& object) { pointer(title, object, PointerInput::Kind::move); }
    void click(const std::string& title, const std::string& object, MouseButton button = MouseButton::left,
               bool shift = false) {
        pointer(title, object, PointerInput::Kind::move);
        idle(30);
        pointer(title, object, PointerInput::Kind::press, button, 0, shift);
        idle(40);
        pointer(title, object, PointerInput::Kind::move);  // the pointer wavers on the object
        idle(50);
        pointer(title, object, PointerInput::Kind::release, button);
    }
    // The accessible mirror puts the focus on an object.
    void focus(const std::string& title, const std::string& object) {
        run(focusTask({window(title), object}, screen_, page_, recorder_));
    }

    // The page's double click: two clicks, then the browser's dblclick.
    void doubleClick(const std::string& title, const std::string& object) {
        click(title, object);
        idle(60);
        pointer(title, object, PointerInput::Kind::press);
        idle(70);
        pointer(title, object, PointerInput::Kind::release);
        pointer(title, object, PointerInput::Kind::doubleClick);
    }
    void wheel(const std::string& title, const std::string& object, std::int32_t lines) {
        pointer(title, object, PointerInput::Kind::wheel, MouseButton::left, lines);
    }
    void paste(const std::string& title, const std::string& text) {
        input(title, ClipboardInput{ClipboardInput::Kind::paste, text});
    }
    void copy(const std::string& title) { input(title, ClipboardInput{ClipboardInput::Kind::copy, ""}); }

    // A key as the browser names it ("Tab", "ArrowLeft", "a").
    void key(const std::string& title, const std::string& key, KeyModifiers modifiers = {}) {
        auto stroke = keyOfPage(key, modifiers);
        ASSERT_TRUE(stroke) << key;
        input(title, KeyInput{*stroke});
    }
    // Typed a key at a time, as a person types.
    void type(const std::string& title, const std::string& text) {
        for (const play::KeyStroke& stroke : play::keysTyping(text)) {
            idle(140);
            input(title, KeyInput{stroke});
        }
    }
    // Text the browser hands over whole (composed, or dropped in).
    void text(const std::string& title, const std::string& text) { input(title, TextInput{play::keysTyping(text)}); }

    // What an input method composes, as the page sends it (cursor: a byte offset in text);
    // empty, the composition ended.
    void compose(const std::string& title, const std::string& text, std::size_t cursor) {
        run(composingTask(ComposingRequest{window(title), text, cursor}, screen_));
    }

    // Every window drawn anew, whole.
    void repaint() { run(repaintTask(screen_)); }

private:
    void run(const EventThread::Task& task) {
        recorder_.beforeTask(*runtime_);
        task(*runtime_);
        recorder_.runDueTimers(*runtime_);
    }

    std::uint16_t window(const std::string& title) {
        FormInstance* form = runtime_->findForm(title);
        if (form == nullptr) throw std::runtime_error(title + " is not open");
        return form->windowHandle();
    }

    void input(const std::string& title, decltype(PageInput::input) what) {
        PageInput input;
        input.window = window(title);
        input.input = std::move(what);
        run(inputTask(std::move(input), screen_, recorder_));
    }

    // The pointer a little off the object's centre, where a person's pointer is.
    void pointer(const std::string& title, const std::string& object, PointerInput::Kind kind,
                 MouseButton button = MouseButton::left, std::int32_t lines = 0, bool shift = false) {
        Object* found = runtime_->findForm(title)->find(object);
        if (found == nullptr) throw std::runtime_error("no object " + object + " on " + title);
        const Rect rect = found->pageRect();
        PointerInput pointer;
        pointer.kind = kind;
        pointer.button = button;
        pointer.lines = lines;
        pointer.shift = shift;
        pointer.point = Point(rect.x + rect.width / 2 - rect.width / 5, rect.y + rect.height / 2 + rect.height / 5);
        input(title, pointer);
    }

    void answerBoxes() {
        std::uint64_t seen = 0;
        for (;;) {
            PageSnapshot snapshot = page_.snapshotAfter(seen, std::chrono::seconds(5));
            if (snapshot.stopping) return;
            seen = snapshot.version;
            if (snapshot.dialog) page_.closeDialog(snapshot.dialog->id);
        }
    }

    olva::test::ScratchDirectory folder_{"recorded-desk"};
    VirtualClock realTime_;
    DeskClock clock_{&realTime_};
    PageState page_;
    DeskScreen screen_{page_};
    SessionRecorder recorder_{screen_, clock_};
    std::vector<std::filesystem::path> formFolders_;
    DeskRecordings recordings_{recorder_, page_, data(), buildTree / "share/olva/demo", formFolders_};
    std::unique_ptr<Runtime> runtime_;
    std::thread person_;
};

}  // namespace host::desk::testing
