// The clock face's hands and timer, and the picture strip's frames on the virtual clock.

#include <gtest/gtest.h>

#include <string>

#include "host/api/Geometry.h"
#include "host/runtime/objects/ObjectAccess.h"
#include "library/utilities/ClockAndStrip.h"
#include "utilities/UtilityForm.h"
#include "support/ObjectOfClass.h"

namespace {

std::string pointText(host::Point point) { return "(" + std::to_string(point.x()) + "," + std::to_string(point.y()) + ")"; }

class ClockFace : public utilities_test::UtilityForm {
protected:
    host::Object& minuteHand() { return object("#minuteHand"); }
    host::Object& hourHand() { return object("#hourHand"); }
    // Joins both lines into one string, so a single comparison covers both hands and a failure
    // shows their start and end points together.
    std::string hands() {
        return "minute " + pointText(olva::test::objectAs<host::LineObject>(minuteHand()).line().start) + "-" + pointText(olva::test::objectAs<host::LineObject>(minuteHand()).line().end) + " hour " +
               pointText(olva::test::objectAs<host::LineObject>(hourHand()).line().start) + "-" + pointText(olva::test::objectAs<host::LineObject>(hourHand()).line().end);
    }
};

// Compares the end points and the timer's interval with values worked out for each time of day.
// Seconds do not move the hands; they only set the interval.
TEST_F(ClockFace, HandsAndTimerByTheTimeOfDay) {
    struct Case {
        int hour, minute, second;
        const char* hands;
        std::int64_t timer;
    };
    // At 10:20:30 the minute hand stands at 20 * 6 = 120 degrees: 240 + 180 * sin 120 = 396 and
    // 240 - 180 * cos 120 = 330. The hour hand moves with the minutes, to 10 * 30 + 20 / 2 = 310
    // degrees, which gives (148,163). The timer runs to the next full minute, here 30 seconds.
    // When fewer than five seconds are left, another minute is added: second 56 gives 4 + 60 = 64
    // seconds, while second 55 still gives 5.
    const Case cases[] = {
        {10, 20, 30, "minute (240,240)-(396,330) hour (240,240)-(148,163)", 30'000},
        {0, 0, 0, "minute (240,240)-(240,60) hour (240,240)-(240,120)", 60'000},
        {12, 0, 0, "minute (240,240)-(240,60) hour (240,240)-(240,120)", 60'000},
        {15, 0, 56, "minute (240,240)-(240,60) hour (240,240)-(360,240)", 64'000},
        {15, 0, 55, "minute (240,240)-(240,60) hour (240,240)-(360,240)", 5'000},
        {21, 45, 10, "minute (240,240)-(60,240) hour (240,240)-(129,194)", 50'000},
        {13, 30, 0, "minute (240,240)-(240,420) hour (240,240)-(325,155)", 60'000},
        {23, 59, 59, "minute (240,240)-(221,61) hour (240,240)-(239,120)", 61'000},
    };
    for (const Case& moment : cases) {
        SCOPED_TRACE(std::to_string(moment.hour) + ":" + std::to_string(moment.minute) + ":" + std::to_string(moment.second));
        setClock(2024, 5, 6, moment.hour, moment.minute, moment.second);
        call("#face", "setHands");
        EXPECT_EQ(hands(), moment.hands);
        // Stops the test if no timer was set, because the next lines dereference it.
        ASSERT_TRUE(object("#face").timer());
        EXPECT_EQ(object("#face").timer()->interval, moment.timer);
        EXPECT_TRUE(object("#face").timer()->repeat);
    }
}

// Set at second 30, the timer is due after 30,000 ms, so 29,999 ms must change nothing and one
// more must fire it. The handler then draws 10:21, with the minute hand at 126 degrees, and sets
// the interval anew from second 0.
TEST_F(ClockFace, TheTimerMovesTheHandsAtTheTurnOfTheMinute) {
    setClock(2024, 5, 6, 10, 20, 30);
    call("#face", "setHands");
    runtime->advanceTime(29'999);
    EXPECT_EQ(hands(), "minute (240,240)-(396,330) hour (240,240)-(148,163)");

    runtime->advanceTime(1);
    EXPECT_EQ(hands(), "minute (240,240)-(386,346) hour (240,240)-(149,162)");
    EXPECT_EQ(object("#face").timer()->interval, 60'000);
}

// Both faces own one text and one line, in opposite orders, so the text is met once as the first
// child and once as the second. The hand must keep the end point the form file gave it, and no
// timer may start.
TEST_F(ClockFace, AFaceWithoutTwoLinesIsLeftAlone) {
    for (const char* face : {"#textFace", "#oneHandFace"}) {
        SCOPED_TRACE(face);
        const char* hand = std::string(face) == "#textFace" ? "#textFaceHand" : "#onlyHand";
        setClock(2024, 5, 6, 15, 0, 56);
        call(face, "setHands");
        EXPECT_EQ(pointText(olva::test::objectAs<host::LineObject>(object(hand)).line().end), "(240,60)");
        EXPECT_FALSE(object(face).timer());
    }
}

class PictureStrip : public utilities_test::UtilityForm {
protected:
    // Every pause, with the time from now to its beginning and the strip's scroll position.
    void watch(std::string_view stripName) {
        // Times are counted from this call, so it belongs right before the animation. The observer
        // is asked when the clock has already passed the pause, which is why the pause is
        // subtracted to get its beginning. The name is copied because the stored function outlives
        // the caller's view.
        const std::int64_t start = clockTime();
        observer.describeMoment = [this, start, name = std::string(stripName)](std::int64_t pause) {
            return "+" + std::to_string(clockTime() - pause - start) + " " + pointText(olva::test::objectAs<host::BitmapObject>(object(name)).scroll());
        };
    }
};

// The picture is 128 pixels wide, so four frames make steps of 32. Each pause comes after its
// scroll, and the last one shows position 128 before the strip returns to 0. Four pauses of 10 ms
// add up to the 40 ms checked at the end.
TEST_F(PictureStrip, ScrollsHorizontallyFrameByFrameAndBack) {
    for (const char* direction : {"x", "X"}) {
        SCOPED_TRACE(direction);
        observer.pauses.clear();
        const std::int64_t start = clockTime();
        watch("#strip");
        call("#strip", "animate", {std::int16_t{4}, std::string(direction)});
        EXPECT_EQ(observer.pauses, (std::vector<std::string>{"+0 (32,0) sleep 10", "+10 (64,0) sleep 10",
                                                             "+20 (96,0) sleep 10", "+30 (128,0) sleep 10"}));
        EXPECT_EQ(olva::test::objectAs<host::BitmapObject>(object("#strip")).scroll(), host::Point(0, 0));
        EXPECT_EQ(clockTime() - start, 40);
    }
}

// Only x in either case means horizontal. Any other text, even an empty one or the word
// horizontal, scrolls down the picture, here one 128 pixels high.
TEST_F(PictureStrip, ScrollsVerticallyForEveryOtherDirection) {
    for (const char* direction : {"y", "", "horizontal"}) {
        SCOPED_TRACE(direction);
        observer.pauses.clear();
        watch("#tallStrip");
        call("#tallStrip", "animate", {std::int16_t{4}, std::string(direction)});
        EXPECT_EQ(observer.pauses, (std::vector<std::string>{"+0 (0,32) sleep 10", "+10 (0,64) sleep 10",
                                                             "+20 (0,96) sleep 10", "+30 (0,128) sleep 10"}));
        EXPECT_EQ(olva::test::objectAs<host::BitmapObject>(object("#tallStrip")).scroll(), host::Point(0, 0));
    }
}

// The strip is moved to 64 first, so that the return to 0 can be seen. Zero and negative counts
// behave alike: no pause, only the reset.
TEST_F(PictureStrip, NoFramesOnlyResetsTheScrollPosition) {
    for (std::int16_t frames : {std::int16_t{0}, std::int16_t{-3}}) {
        olva::test::objectAs<host::BitmapObject>(object("#strip")).setScroll(host::Point(64, 0));
        observer.pauses.clear();
        call("#strip", "animate", {frames, std::string("x")});
        EXPECT_TRUE(observer.pauses.empty()) << frames;
        EXPECT_EQ(olva::test::objectAs<host::BitmapObject>(object("#strip")).scroll(), host::Point(0, 0)) << frames;
    }
}

// Each position is rounded from the whole width: 128 / 3 gives 43, 256 / 3 gives 85. Adding up a
// rounded step of 43 would give 86 for the second frame and miss the end at 128.
TEST_F(PictureStrip, FramesThatDoNotDivideThePictureLandOnTheNearestPixel) {
    watch("#strip");
    call("#strip", "animate", {std::int16_t{3}, std::string("x")});
    EXPECT_EQ(observer.pauses, (std::vector<std::string>{"+0 (43,0) sleep 10", "+10 (85,0) sleep 10",
                                                         "+20 (128,0) sleep 10"}));
}

class ElapsedTime : public utilities_test::UtilityForm {};

// The expected values are the full difference in milliseconds modulo 60,000, with its sign kept.
// From 8:20:31.000 to 10:20:30.500 are 7,199,500 ms, which leaves 59,500; a start 5.2 seconds
// ahead stays at -5,200.
TEST_F(ElapsedTime, CountsOnlySecondsAndMilliseconds) {
    struct Case {
        host::TimeOfDay start;
        std::int32_t expected;
    };
    setClock(2024, 5, 6, 10, 20, 30);
    // setClock takes whole seconds, so the half second is added to the clock itself.
    clock.advance(500);  // 10:20:30.500
    const Case cases[] = {
        {host::TimeOfDay(10, 20, 30, 500), 0},
        {host::TimeOfDay(10, 20, 25, 300), 5'200},
        {host::TimeOfDay(10, 19, 25, 300), 5'200},   // 1 minute 5.2 seconds
        {host::TimeOfDay(8, 20, 31, 0), 59'500},     // 1 hour 59.5 seconds
        {host::TimeOfDay(10, 20, 35, 700), -5'200},  // a start after now
    };
    for (const Case& elapsed : cases)
        EXPECT_EQ(olva::getDelay(*lib, elapsed.start), elapsed.expected) << elapsed.start.sinceMidnight();
}

}  // namespace
