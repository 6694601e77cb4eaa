// Timers on the virtual clock, the screen-update hold, the clock and the working files.

#include <fstream>

#include "host/runtime/objects/ObjectAccess.h"
#include "tests/host/RuntimeFixture.h"

namespace host::testing {
namespace {

using nlohmann::json;

json timerForm() {
    return json::array({
        {{"class", "Box"}, {"name", "#slow"}, {"rect", {0, 0, 100, 100}}},
        {{"class", "Box"}, {"name", "#fast"}, {"rect", {200, 0, 100, 100}}},
    });
}

class TimersTest : public RuntimeFixture {
protected:
    // Gives the kind of handle a form's own methods work with, so the tests set timers as a form
    // program would.
    UIObject handle(FormInstance& form, std::string_view name) {
        return ObjectAccess::handle(*runtime_, &object(form, name));
    }
    std::int64_t elapsed() { return clock_.now() - start_; }
    // Taken when the fixture is built, before a form is open, so elapsed() counts milliseconds
    // from the start of the test.
    std::int64_t start_ = clock_.now();
};

TEST_F(TimersTest, TimersRunInOrderOfDueTimeAndRepeat) {
    std::vector<std::string> log;
    FormInstance* form = openForm("f", timerForm(), [&](MethodTable& methods) {
        // The name is captured by value because the loop variable is gone by the time a timer
        // runs.
        for (const char* name : {"#slow", "#fast"})
            methods.onEvent(name, "timer", [&, name](Event&) {
                log.push_back(std::string(name) + "@" + std::to_string(elapsed()));
            });
    });
    handle(*form, "#slow").setTimer(250, true);
    handle(*form, "#fast").setTimer(100, true);
    runtime_->advanceTime(500);
    // A timer due exactly when the advance ends still runs. At 500 both are due, and #slow takes
    // its turn first although #fast has the shorter period.
    EXPECT_EQ(log, (std::vector<std::string>{"#fast@100", "#fast@200", "#slow@250", "#fast@300", "#fast@400",
                                             "#slow@500", "#fast@500"}));
    EXPECT_EQ(elapsed(), 500);
}

TEST_F(TimersTest, AOneShotTimerRunsOnceAndAMethodMayReArmIt) {
    std::vector<std::int64_t> runs;
    FormInstance* form = nullptr;
    form = openForm("f", timerForm(), [&](MethodTable& methods) {
        methods.onEvent("#slow", "timer", [&](Event&) {
            runs.push_back(elapsed());
            // self() is the object whose method is running, here #slow. The third run finds three
            // entries and sets nothing, which leaves no timer due at the end.
            if (runs.size() < 3) runtime_->self().setTimer(1000, false);  // re-arms, as a clock face does
        });
    });
    handle(*form, "#slow").setTimer(60, false);
    runtime_->advanceTime(10'000);
    EXPECT_EQ(runs, (std::vector<std::int64_t>{60, 1060, 2060}));
    EXPECT_FALSE(runtime_->nextTimerDue().has_value());
}

TEST_F(TimersTest, SettingATimerAgainReplacesTheEarlierSettingAndKillStopsIt) {
    int runs = 0;
    FormInstance* form = openForm("f", timerForm(), [&](MethodTable& methods) {
        methods.onEvent("#slow", "timer", [&](Event&) { ++runs; });
    });
    UIObject slow = handle(*form, "#slow");
    slow.setTimer(100, true);
    slow.setTimer(400, true);
    // Had the first setting survived, it would have run at 100, 200 and 300.
    runtime_->advanceTime(399);
    EXPECT_EQ(runs, 0);
    runtime_->advanceTime(1);
    EXPECT_EQ(runs, 1);
    slow.killTimer();
    // This reaches 2400, so a timer still alive would have run five more times, at 800, 1200,
    // 1600, 2000 and 2400.
    runtime_->advanceTime(2000);
    EXPECT_EQ(runs, 1);
}

TEST_F(TimersTest, TimersOfAClosedFormNoLongerRun) {
    int runs = 0;
    FormInstance* form = openForm("f", timerForm(), [&](MethodTable& methods) {
        methods.onEvent("#slow", "timer", [&](Event&) { ++runs; });
    });
    handle(*form, "#slow").setTimer(100, true);
    // The timer is still pending here; the form would otherwise see ten runs in the next second.
    runtime_->closeForm(*form);
    runtime_->advanceTime(1000);
    EXPECT_EQ(runs, 0);
}

TEST_F(TimersTest, SleepMovesTheClockWithoutRunningTimers) {
    int runs = 0;
    FormInstance* form = openForm("f", timerForm(), [&](MethodTable& methods) {
        methods.onEvent("#slow", "timer", [&](Event&) { ++runs; });
    });
    handle(*form, "#slow").setTimer(100, true);
    runtime_->sleep(500);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(elapsed(), 500);
    // Five due times, 100 to 500, went by during the sleep; they are made up by a single run, not
    // five.
    runtime_->runDueTimers();
    EXPECT_EQ(runs, 1) << "a timer that fell behind runs once";
}

// A face that shows the time as a clock face does: each run re-arms its timer for the next
// turn of the minute, and what it leaves depends on the time alone.
class ClockTimerTest : public TimersTest {
protected:
    std::int32_t untilTheNextMinute() {
        // At 30 seconds past the minute this gives 30'000, and on the minute itself 60'000, never
        // 0, so a face that runs on time gets a full minute's period. Milliseconds are dropped, so
        // the result is exact only on a whole second, which these tests keep to.
        return static_cast<std::int32_t>((60 - clock_.now() / 1000 % 60) * 1000);
    }
    void installFace(MethodTable& methods, bool onlyShowsTheTime) {
        auto showTime = [this](Event&) {
            runs.push_back(elapsed());
            runtime_->self().setTimer(untilTheNextMinute(), true);
        };
        // The same method is registered either way; only onClockTimer tells the runtime that
        // unseen runs may be left out.
        if (onlyShowsTheTime)
            methods.onClockTimer("#slow", showTime);
        else
            methods.onEvent("#slow", "timer", showTime);
    }
    // At 10:30:30 the face is set up as a clock face is on opening: it runs at the next turn of
    // the minute.
    void startFace(FormInstance& form) {
        // The clock starts at 10:30:00, so the first run falls due at 60'000 elapsed, not at
        // 30'000.
        runtime_->advanceTime(30'000);
        handle(form, "#slow").setTimer(untilTheNextMinute(), true);
    }

    static constexpr std::int64_t day = 24 * 60 * 60 * 1000;
    std::vector<std::int64_t> runs;
};

TEST_F(ClockTimerTest, OfManyUnseenRunsOnlyTheLastIsMade) {
    FormInstance* form = openForm("f", timerForm(), [&](MethodTable& methods) { installFace(methods, true); });
    startFace(*form);
    runtime_->advanceTime(day);
    // The first run puts the face on the minute, the next two show that it keeps that period;
    // of the 1437 runs after them only the last is made, at the time it falls due.
    EXPECT_EQ(runs, (std::vector<std::int64_t>{60'000, 120'000, 180'000, day}));
    // The timer goes on from the last run as if none had been left out.
    EXPECT_EQ(runtime_->nextTimerDue(), start_ + day + 60'000);
    EXPECT_EQ(elapsed(), day + 30'000);
}

TEST_F(ClockTimerTest, EveryRunIsMadeWhereTheMethodMaySeeItOrCountIt) {
    struct Case {
        const char* what;
        bool onlyShowsTheTime;
        bool formSeesEveryTimer;  // a form-level timer method runs before the face's, each time
    };
    const Case cases[] = {{"a timer method that does not say it only shows the time", false, false},
                          {"a form-level timer method", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture outlives each case, so the runs of the case before must go.
        runs.clear();
        int formRuns = 0;
        FormInstance* form = openForm("f", timerForm(), [&](MethodTable& methods) {
            installFace(methods, c.onlyShowsTheTime);
            if (c.formSeesEveryTimer) methods.onEvent("", "timer", [&](Event&) { ++formRuns; });
        });
        startFace(*form);
        runtime_->advanceTime(day);
        // The first case covers 30'000 to a day later, with runs from 60'000 to the day itself.
        // The second starts on the minute, where the first run is a full minute off, but the one
        // due just as the advance ends makes up for it: 1440 both times.
        EXPECT_EQ(runs.size(), 1440u);
        EXPECT_EQ(formRuns, c.formSeesEveryTimer ? 1440 : 0);
        // The form's methods hold references to this pass's locals, and its face would go on
        // adding to runs, so it is closed before the next case.
        runtime_->closeForm(*form);
    }
}

TEST_F(ClockTimerTest, AnotherTimerSeesTheFaceAsIfEveryRunHadBeenMade) {
    std::vector<std::int64_t> faceSeenAt;
    FormInstance* form = openForm("f", timerForm(), [&](MethodTable& methods) {
        installFace(methods, true);
        // The face has run long before this timer, so runs is not empty here.
        methods.onEvent("#fast", "timer", [&](Event&) { faceSeenAt.push_back(runs.back()); });
    });
    startFace(*form);
    // Set at 30'000, it falls due at 3'645'000. The face's last turn before that, 3'600'000, must
    // then be made although it would otherwise be left out; afterwards runs are skipped again up
    // to the last.
    handle(*form, "#fast").setTimer(3'615'000, false);  // at 11:30:45
    runtime_->advanceTime(day);
    EXPECT_EQ(faceSeenAt, std::vector<std::int64_t>{3'600'000}) << "the face showing 11:30";
    EXPECT_EQ(runs, (std::vector<std::int64_t>{60'000, 120'000, 180'000, 3'600'000, day}));
}

class ServicesTest : public RuntimeFixture {};

TEST_F(ServicesTest, ScreenChangesAreShownOnceTheLastHoldIsReleased) {
    // A strip of pictures scrolled: a change of what the screen shows.
    FormInstance* form = openForm("f", json::array({{{"class", "Bitmap"}, {"name", "#strip"}, {"rect", {0, 0, 100, 100}}}}));
    // Opening the form may have counted changes of its own.
    observer_.screenChanges = 0;
    UIObject strip = ObjectAccess::handle(*runtime_, &object(*form, "#strip"));
    // Holds are counted, so two of them need two releases before the change is shown.
    runtime_->delayScreenUpdates(true);
    runtime_->delayScreenUpdates(true);
    strip.setScroll({1, 2});
    runtime_->delayScreenUpdates(false);
    EXPECT_EQ(observer_.screenChanges, 0) << "one hold is still in place";
    runtime_->delayScreenUpdates(false);
    EXPECT_EQ(observer_.screenChanges, 1);
    runtime_->delayScreenUpdates(false);
    EXPECT_EQ(observer_.screenChanges, 1) << "nothing changed since";
}

TEST_F(ServicesTest, ClockGivesLocalTimeAndDate) {
    TimeOfDay now = runtime_->time();
    EXPECT_EQ(now.hour(), 10);
    EXPECT_EQ(now.minute(), 30);
    EXPECT_EQ(runtime_->today(), Date(2024, 3, 5));
    // The last millisecond of a leap day: the date must not roll over to March.
    clock_.set(localMilliseconds(2000, 2, 29, 23, 59, 59) + 999);
    EXPECT_EQ(runtime_->today(), Date(2000, 2, 29));
    EXPECT_EQ(runtime_->time().milliSec(), 999);
}

TEST_F(ServicesTest, MessagesAndBoxesReachTheObserver) {
    runtime_->message("hello");
    EXPECT_EQ(runtime_->statusText(), "hello");
    runtime_->message("");
    runtime_->msgInfo("title", "text");
    // An empty message is still reported, as a status line with nothing after the blank.
    EXPECT_EQ(observer_.lines, (std::vector<std::string>{"status hello", "status ", "info title | text"}));
}

TEST_F(ServicesTest, IsFileSeesOnlyPlainNamesOfTheWorkingDirectory) {
    std::ofstream(folder_ / "work" / "notes.txt") << "x";
    // This file really exists beside the working directory, so a false for it below comes from the
    // path in its name.
    std::ofstream(folder_ / "outside.txt") << "x";
    struct Case {
        const char* name;
        bool exists;
    };
    for (Case testCase : {Case{"notes.txt", true}, Case{"NOTES.TXT", true}, Case{"missing.txt", false},
                          Case{"../outside.txt", false}, Case{"sub/notes.txt", false}, Case{"", false}})
        EXPECT_EQ(runtime_->isFile(testCase.name), testCase.exists) << testCase.name;
    // Either argument is refused with -1 when it leads out of the working directory, the pattern
    // as well as the second name.
    EXPECT_EQ(runtime_->enumFileList("../*", "file_db"), -1);
    EXPECT_EQ(runtime_->enumFileList("*", "../file_db"), -1);
}

}  // namespace
}  // namespace host::testing
