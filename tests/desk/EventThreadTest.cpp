// The event thread: tasks one at a time in the order posted, waiting pointer moves replaced by
// the latest, timers between tasks, and a stop that finishes what was posted.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "host/api/FormProgram.h"
#include "host/desk/events/EventThread.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/ObjectAccess.h"

namespace host::desk {
namespace {

// Runs an EventThread against a real clock and watches from the test's own thread, through
// promises and a list of names, which tasks ran and in what order. Program adapts a plain function
// to FormProgram, so a test can install event handlers without a module on disk. Whatever a task
// captures by reference is declared before the EventThread, and so outlives it when the scope
// ends.
class Program final : public FormProgram {
public:
    explicit Program(std::function<void(MethodTable&)> install) : install_(std::move(install)) {}
    void install(MethodTable& methods) override { install_(methods); }

private:
    std::function<void(MethodTable&)> install_;
};

class EventThreadTest : public ::testing::Test {
protected:
    EventThreadTest() {
        // The process id and the test name keep folders apart when tests run at the same time in
        // several processes.
        folder_ = std::filesystem::temp_directory_path() /
                  ("olva_desk_thread_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_ / "forms");
        std::filesystem::create_directories(folder_ / "work");
        settings_.formPath = folder_ / "forms";
        // This folder is not created; the timer test provides the form's module from code instead.
        settings_.modulePath = folder_ / "modules";
        settings_.workingDirectory = folder_ / "work";
        // The extra braces around the object make "objects" an array with one element; pairs of a
        // string and a value become the members of a JSON object.
        nlohmann::json form{{"title", "clock"}, {"module", "clock_module"}, {"page", {{"width", 600}, {"height", 600}}},
                            {"objects", {{{"class", "Box"}, {"name", "#face"}, {"rect", {0, 0, 300, 300}}}}}};
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test opens the form.
        std::ofstream(folder_ / "forms" / "clock.json") << form.dump();
    }
    ~EventThreadTest() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    Settings settings_;
    Observer observer_;
};

TEST_F(EventThreadTest, RunsTasksInTheOrderPostedAndReplacesOnlyAWaitingMoveOfTheSameKey) {
    RealClock clock;
    std::vector<std::string> ran;
    std::promise<void> held;
    std::promise<void> released;
    {
        EventThread events(settings_, clock, observer_);
        // Hold the thread so that what follows waits in the queue.
        events.post([&](Runtime&) {
            held.set_value();
            released.get_future().wait();
        });
        // Waits until the first task is running, no longer queued. Everything posted next then has
        // to wait, which is the only state in which a move can be replaced.
        held.get_future().wait();
        events.post([&](Runtime&) { ran.push_back("key"); });
        events.post([&](Runtime&) { ran.push_back("move 1"); }, "move 9100");
        // Takes the place of "move 1", which has the same key and is still waiting.
        events.post([&](Runtime&) { ran.push_back("move 2"); }, "move 9100");
        events.post([&](Runtime&) { ran.push_back("move of another window"); }, "move 9101");
        events.post([&](Runtime&) { ran.push_back("press"); });
        // "move 2" has the same key and is also still waiting, but "press" was posted in between.
        // Both moves run, so the press still happens at the position that came before it.
        events.post([&](Runtime&) { ran.push_back("move 3"); }, "move 9100");
        // Has to precede the stop, which finishes the posted tasks and could not get past the held
        // one.
        released.set_value();
        events.stop();  // finishes what was posted
        // A task posted after the stop is dropped without an error, so its name must be missing
        // below.
        events.post([&](Runtime&) { ran.push_back("after the stop"); });
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"key", "move 2", "move of another window", "press", "move 3"}));
}

TEST_F(EventThreadTest, ATaskThatThrowsDoesNotEndTheThread) {
    RealClock clock;
    std::promise<void> after;
    EventThread events(settings_, clock, observer_);
    events.post([](Runtime&) { throw std::runtime_error("a failing step"); });
    events.post([&](Runtime&) { after.set_value(); });
    // The second task can only set the promise if the thread survived the exception. The time
    // limit turns a dead thread into a failed check instead of a hang.
    EXPECT_EQ(after.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST_F(EventThreadTest, ATimerRunsWhenItFallsDueWithoutAnyFurtherTask) {
    RealClock clock;
    std::promise<std::uint64_t> fired;
    EventThread events(settings_, clock, observer_);
    events.post([&](Runtime& runtime) {
        // Provided before the form is opened, because the form's file names this module.
        runtime.provideProgram("clock_module", [&](Host&) {
            return std::make_unique<Program>([&](MethodTable& methods) {
                methods.onEvent("#face", "timer", [&](Event&) { fired.set_value(1); });
            });
        });
        std::string error;
        FormInstance* form = runtime.openForm("clock", error);
        // Inside the lambda a failed assertion leaves only this task; the test goes on and then
        // fails at the wait below.
        ASSERT_NE(form, nullptr) << error;
        ObjectAccess::handle(runtime, form->find("#face")).setTimer(1, false);
    });
    // The thread waits for the timer on the clock; nothing else wakes it.
    EXPECT_EQ(fired.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

}  // namespace
}  // namespace host::desk
