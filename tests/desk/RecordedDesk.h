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

#include "host/desk/DeskClock.h"
#include "host/desk/DeskScreen.h"
#include "host/desk/PageCommands.h"
#include "host/desk/PageKeys.h"
#include "host/desk/PageState.h"
#include "host/desk/RecordingStart.h"
#include "host/desk/SessionRecorder.h"
#include "host/runtime/FormInstance.h"
#include "host/runtime/Object.h"
#include "host/runtime/Runtime.h"
#include "support/ScratchDirectory.h"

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
    explicit RecordedDesk(std::int64_t start = localMilliseconds(2026, 12, 22, 7, 30, 0) + 250) : realTime_(start) {
        std::filesystem::copy(buildTree / "share/olva/demo", data(), std::filesystem::copy_options::recursive);
        runtime_ = std::make_unique<Runtime>(Settings::installed(data(), {}), clock_, recorder_);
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
    Runtime& runtime() { return *runtime_; }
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

    void open(const std::string& title) { run(openTask(title, page_, recorder_)); }
    void close(const std::string& title) { run(closeTask(window(title), recorder_)); }

    void hover(const std::string& title, const std::string& object) { pointer(title, object, PointerInput::Kind::move); }
    void click(const std::string& title, const std::string& object, MouseButton button = MouseButton::left) {
        pointer(title, object, PointerInput::Kind::move);
        idle(30);
        pointer(title, object, PointerInput::Kind::press, button);
        idle(90);
        pointer(title, object, PointerInput::Kind::release, button);
    }
    // A key as the browser names it ("Tab", "ArrowLeft", "a").
    void key(const std::string& title, const std::string& key, bool shift = false) {
        auto stroke = keyOfPage(key, shift);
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

    void input(const std::string& title, std::variant<PointerInput, KeyInput, TextInput> what) {
        PageInput input;
        input.window = window(title);
        input.input = std::move(what);
        run(inputTask(std::move(input), screen_, recorder_));
    }

    // The pointer a little off the object's centre, where a person's pointer is.
    void pointer(const std::string& title, const std::string& object, PointerInput::Kind kind,
                 MouseButton button = MouseButton::left) {
        Object* found = runtime_->findForm(title)->find(object);
        if (found == nullptr) throw std::runtime_error("no object " + object + " on " + title);
        const Rect rect = found->pageRect();
        PointerInput pointer;
        pointer.kind = kind;
        pointer.button = button;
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
    DeskRecordings recordings_{recorder_, page_, data(), buildTree / "share/olva/demo"};
    std::unique_ptr<Runtime> runtime_;
    std::thread person_;
};

}  // namespace host::desk::testing
