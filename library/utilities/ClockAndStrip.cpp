// The analogue clock face, the picture-strip animation and the short elapsed-time measure;
// the first two work on the object whose method called the library.

#include "library/utilities/ClockAndStrip.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "host/api/Geometry.h"
#include "host/api/Text.h"
#include "host/api/UIObject.h"

namespace olva {

namespace {

// Clocks never arm a timer for less than this many seconds: with fewer left in the minute,
// the face waits for the turn of the next one.
constexpr int shortestTimerSeconds = 5;

// The line named childName; nothing when there is no such object or it is no line. Names are
// unique on a form, so the bare name finds the child.
std::optional<host::UIObject> childLine(host::Host& host, const std::string& childName) {
    if (childName.empty()) return std::nullopt;
    host::UIObject child(host);
    if (!child.attach(childName)) return std::nullopt;
    if (!host::equalsNoCase(child.className(), "Line")) return std::nullopt;
    return child;
}

// The end of a hand of length from the midpoint, angle in radians clockwise from 3 o'clock,
// in whole twips.
host::Point handEnd(host::Point midpoint, double angle, std::int16_t length) {
    return {static_cast<std::int32_t>(std::lround(midpoint.x() + std::cos(angle) * length)),
            static_cast<std::int32_t>(std::lround(midpoint.y() + std::sin(angle) * length))};
}

void setHand(host::UIObject& hand, host::Point midpoint, double angle, std::int16_t length) {
    hand.setStart(midpoint);
    hand.setEnd(handEnd(midpoint, angle, length));
}

// Seconds until the face calls again: the next turn of the minute, or the one after when
// that is too close.
int secondsToNextCall(int second) {
    const int untilTurn = 60 - second;
    return untilTurn < shortestTimerSeconds ? untilTurn + 60 : untilTurn;
}

// The scroll position of frame k of n: k n-ths of the picture along the strip.
std::int32_t frameOffset(std::int32_t fullLength, int frame, int frames) {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(fullLength) * frame / frames));
}

}  // namespace

void clockSetHands(Instance& lib, std::int16_t lHrs, std::int16_t lMins) {
    host::UIObject face = lib.host.self();
    std::optional<host::UIObject> minuteHand = childLine(lib.host, face.first());
    if (!minuteHand) return;
    std::optional<host::UIObject> hourHand = childLine(lib.host, minuteHand->next());
    if (!hourHand) return;

    const host::TimeOfDay now = lib.host.time();
    const int hour = now.hour() > 12 ? now.hour() - 12 : now.hour();
    const int minute = now.minute();

    constexpr double fullTurn = 2 * std::numbers::pi;
    const double minuteAngle = fullTurn * (minute - 15) / 60.0;
    const double hourAngle = fullTurn * (hour + minute / 60.0 - 3) / 12.0;

    const host::Point faceSize = face.size();
    const host::Point midpoint(faceSize.x() / 2, faceSize.y() / 2);
    setHand(*minuteHand, midpoint, minuteAngle, lMins);
    setHand(*hourHand, midpoint, hourAngle, lHrs);

    face.setTimer(secondsToNextCall(now.second()) * 1000, true);
}

void showImages(Instance& lib, std::int16_t nImages, std::string_view direction, std::int16_t delayTime) {
    host::UIObject strip = lib.host.self();
    const host::Point fullSize = strip.fullSize();
    const bool horizontal = host::lower(direction) == "x";

    for (int frame = 1; frame <= nImages; ++frame) {
        strip.setScroll(horizontal ? host::Point(frameOffset(fullSize.x(), frame, nImages), 0)
                                   : host::Point(0, frameOffset(fullSize.y(), frame, nImages)));
        if (delayTime > 0) lib.host.sleep(delayTime);
    }
    strip.setScroll(host::Point(0, 0));
}

std::int32_t getDelay(Instance& lib, host::TimeOfDay startTime) {
    // Only the seconds and milliseconds of the difference count.
    const std::int64_t elapsed = lib.host.time() - startTime;
    return static_cast<std::int32_t>(elapsed % 60'000);
}

}  // namespace olva
