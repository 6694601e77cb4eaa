// The events a page connection receives: everything at first, then only what changed, with
// the patches of a frame when the page has the frame they follow and the whole picture when not.

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "host/desk/protocol/EventStream.h"

namespace host::desk {
namespace {

using nlohmann::json;

// Checks the text an EventStream writes for one page connection by reading it back into named
// events with parsed JSON. The fixture's PageState is changed, and each call of next takes a fresh
// snapshot of it and hands that to a stream, which answers with what it has not yet sent. A stream
// therefore remembers its own progress, and most tests make one call first to use up the opening
// state. Several streams can read the same PageState without disturbing one another.
struct Event {
    std::string name;
    json data;
    std::string retry;  // the reconnection time the event sets, if it sets one
};

// Each block of "field: value" lines up to an empty line is one event; comments are left out.
std::vector<Event> eventsIn(const std::string& text) {
    // A line is split at its first ": ", so a value may itself contain colons, as JSON does. A
    // line that begins with a colon gives an empty field name and matches none of the three
    // fields.
    std::vector<Event> events;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\n\n", start);
        std::istringstream block(text.substr(start, end - start));
        start = end + 2;
        Event event;
        for (std::string line; std::getline(block, line);) {
            const std::size_t colon = line.find(": ");
            const std::string field = line.substr(0, colon);
            const std::string value = line.substr(colon + 2);
            if (field == "event") event.name = value;
            if (field == "data") event.data = json::parse(value);
            if (field == "retry") event.retry = value;
        }
        // A block without an event field, such as one holding only comments, is dropped, so the
        // tests count named events alone.
        if (!event.name.empty()) events.push_back(std::move(event));
    }
    return events;
}

std::vector<std::string> namesOf(const std::vector<Event>& events) {
    std::vector<std::string> names;
    for (const Event& event : events) names.push_back(event.name);
    return names;
}

// The stride is four times the width, while the pixel vector holds one 32-bit value per pixel: a 4
// by 3 frame has a stride of 16 and 12 pixels.
std::shared_ptr<const render::Frame> solidFrame(int width, int height) {
    auto frame = std::make_shared<render::Frame>();
    frame->width = width;
    frame->height = height;
    frame->stride = width * 4;
    frame->pixels.assign(static_cast<std::size_t>(width * height), 0xFFC0C0C0u);
    return frame;
}

// The picture text is a short marker instead of an encoded image. It has to arrive at the page
// unchanged, which the patch test checks by comparing it.
FramePatch patchAt(int x, int y) { return {{x, y, 2, 2}, std::make_shared<const std::string>("UE5H")}; }

class EventStreamTest : public ::testing::Test {
protected:
    // Gives every test one window, 9100, whose whole frame answers input 1 of "p1". Updates
    // published by the tests therefore count their input from 2.
    EventStreamTest() {
        page_.setOpenableForms({"ovx_Base", "Demo #1"});
        page_.addWindow({9100, "ovx_Base", 4, 3});
        page_.publishWholeFrame(9100, 1, solidFrame(4, 3), {"p1", 1});
    }
    // Every call moves the stream forward, so a second call without a change in between yields no
    // events.
    std::vector<Event> next(EventStream& stream) { return eventsIn(stream.eventsFor(page_.snapshot())); }
    // The window's frame drawn again in the places of the patches, as the desk publishes it.
    void publishUpdate(std::vector<FramePatch> patches, const InputTag& input) {
        page_.publishPatches(9100, *solidFrame(4, 3), patches, input);
    }

    PageState page_;
};

TEST_F(EventStreamTest, AFirstConnectionGetsTheWholeState) {
    EventStream stream;
    auto events = next(stream);
    // The order matters as well as the set: the checks below, and other tests, pick events by
    // index, with the frame at 3.
    EXPECT_EQ(namesOf(events),
              (std::vector<std::string>{"desk", "forms", "windows", "frame", "status", "dialog", "recording"}));
    EXPECT_EQ(events[1].data["forms"], json({"ovx_Base", "Demo #1"}));
    EXPECT_EQ(events[2].data["windows"][0]["title"], "ovx_Base");
    const json& frame = events[3].data;
    EXPECT_TRUE(frame["whole"].get<bool>());
    EXPECT_EQ(frame["patches"].size(), 1u);
    EXPECT_TRUE(frame["patches"][0]["png"].get<std::string>().starts_with("iVBORw0KGgo"));  // PNG signature
    EXPECT_EQ(events[5].data["dialog"], nullptr);
    EXPECT_EQ(events[6].data["file"], nullptr) << "the desk records nothing";
    EXPECT_TRUE(next(stream).empty()) << "nothing changed since";
}

TEST_F(EventStreamTest, APageThatHasTheFrameGetsOnlyThePatchesInOrder) {
    EventStream stream;
    // Uses up the whole picture. From here the stream's page has the frame that the next patches
    // follow.
    next(stream);
    // Both updates are published before the stream is asked again, so it has to send two frame
    // events rather than merge them or send only the later one.
    publishUpdate({patchAt(0, 0)}, {"p1", 2});
    publishUpdate({patchAt(2, 1), patchAt(0, 2)}, {"p1", 3});
    auto events = next(stream);
    ASSERT_EQ(namesOf(events), (std::vector<std::string>{"frame", "frame"}));
    EXPECT_FALSE(events[0].data["whole"].get<bool>());
    // Each update names the frame it builds on, which lets a page tell whether the patches fit the
    // picture it has.
    EXPECT_EQ(events[1].data["follows"], events[0].data["frame"]);
    EXPECT_EQ(events[1].data["input"], 3);
    // Patches keep their order within an update: the one at (2, 1) was given first and stays
    // first.
    EXPECT_EQ(events[1].data["patches"][0]["x"], 2);
    EXPECT_EQ(events[1].data["patches"][1]["png"], "UE5H");
}

// A frame that answers input the desk received says how long the desk took with it; a frame
// of input that came another way (a script, the desk's own steps) says nothing.
TEST_F(EventStreamTest, AFrameAnsweringReceivedInputCarriesTheDesksShare) {
    EventStream stream;
    next(stream);
    InputTag received{"p1", 2};
    // Setting the time of receipt 3 ms back gives the share a known lower bound of 3.0, however
    // fast the test runs. The upper bound of a minute only rules out a senseless value, so a slow
    // machine does not fail the test.
    received.received = std::chrono::steady_clock::now() - std::chrono::milliseconds(3);
    publishUpdate({patchAt(0, 0)}, received);
    // This tag has no time of receipt, so its event must leave the "desk" key out altogether.
    publishUpdate({patchAt(2, 1)}, {"p1", 3});
    auto events = next(stream);
    ASSERT_EQ(namesOf(events), (std::vector<std::string>{"frame", "frame"}));
    ASSERT_TRUE(events[0].data.contains("desk"));
    EXPECT_GE(events[0].data["desk"].get<double>(), 3.0);
    EXPECT_LT(events[0].data["desk"].get<double>(), 60'000.0);
    EXPECT_FALSE(events[1].data.contains("desk"));
}

TEST_F(EventStreamTest, APageTooFarBehindOrNewGetsTheWholePicture) {
    EventStream behind;
    next(behind);
    // Runs updatesKept + 1 times, one more than is kept. If updatesKept were 8, the inputs would
    // be 2 to 10, nine updates, and the chain from the frame this page has would be broken at its
    // start.
    for (std::uint64_t input = 2; input < 2 + updatesKept + 1; ++input)
        publishUpdate({patchAt(0, 0)}, {"p1", input});
    auto events = next(behind);
    // One whole picture stands in for all the missed updates; no patches are sent beside it.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].data["whole"].get<bool>());

    // A new stream has no frame for patches to follow, so it gets the whole picture although
    // recent updates exist.
    EventStream fresh;
    auto first = next(fresh);
    ASSERT_EQ(first[3].name, "frame");
    EXPECT_TRUE(first[3].data["whole"].get<bool>());
}

TEST_F(EventStreamTest, StatusDialogWindowsAndBrokenTextAreSentWhenTheyChange) {
    EventStream stream;
    next(stream);
    // The hex escape ends at the dot, which is no hex digit. A letter from A to F directly after
    // it would be read as part of the same escape.
    page_.setStatus("open up \xFF.FSL");  // a byte that is no UTF-8 is replaced, not thrown on
    auto status = next(stream);
    ASSERT_EQ(namesOf(status), std::vector<std::string>{"status"});
    // Only the text before the bad byte is compared, so the test does not depend on what replaces
    // it.
    EXPECT_TRUE(status[0].data["text"].get<std::string>().starts_with("open up "));

    // The window's frame goes with it, yet the page hears of this through the window list alone,
    // without a frame event.
    page_.removeWindow(9100);
    auto windows = next(stream);
    ASSERT_EQ(namesOf(windows), std::vector<std::string>{"windows"});
    EXPECT_TRUE(windows[0].data["windows"].empty());

    page_.beep();
    EXPECT_EQ(namesOf(next(stream)), std::vector<std::string>{"beep"});
}

TEST_F(EventStreamTest, ABoxNamesTheWindowOfTheFormThatRaisedIt) {
    EventStream stream;
    next(stream);
    // The call blocks until the box is closed, so it needs a thread of its own while the test
    // looks at the box.
    std::thread eventThread([&] { page_.showDialogAndWait("Help", "Not available", 9100); });
    // The first snapshot may be taken before the other thread has raised the box, so the loop asks
    // for newer ones until a dialog is present.
    PageSnapshot snapshot = page_.snapshot();
    while (!snapshot.dialog) snapshot = page_.snapshotAfter(snapshot.version, std::chrono::seconds(5));
    auto events = eventsIn(stream.eventsFor(snapshot));
    ASSERT_EQ(namesOf(events), std::vector<std::string>{"dialog"});
    EXPECT_EQ(events[0].data["dialog"]["window"], 9100);
    EXPECT_EQ(events[0].data["dialog"]["title"], "Help");
    // Must come before the join: closing the box by its id is what lets the waiting thread return.
    page_.closeDialog(snapshot.dialog->id);
    eventThread.join();
}

TEST_F(EventStreamTest, EachConnectionBeginsByNamingThisStartOfTheDesk) {
    EventStream first;
    // Both streams read the same PageState, so an equal name shows that it belongs to the desk and
    // not to the connection.
    EventStream reconnected;
    const std::vector<Event> firstEvents = next(first);
    const std::vector<Event> reconnectedEvents = next(reconnected);
    ASSERT_EQ(firstEvents[0].name, "desk");
    const std::string start = firstEvents[0].data["start"].get<std::string>();
    EXPECT_EQ(start.size(), 16u);
    EXPECT_EQ(reconnectedEvents[0].data["start"], start) << "the same desk, the same name";
    // The retry field of server-sent events is in milliseconds, so 1000 is one second.
    EXPECT_EQ(firstEvents[0].retry, "1000") << "the page tries again within a second";

    // A second PageState plays the restarted desk. It has no windows or forms set, which does not
    // matter because only the opening event is read.
    PageState restarted;
    EventStream afterRestart;
    const std::vector<Event> restartedEvents = eventsIn(afterRestart.eventsFor(restarted.snapshot()));
    EXPECT_NE(restartedEvents[0].data["start"], start) << "a desk started again has another name";
    EXPECT_EQ(namesOf(next(first)), std::vector<std::string>{}) << "the name is sent once";
}

TEST_F(EventStreamTest, TheFormsOnOfferAreSentAgainWhenTheyChange) {
    EventStream stream;
    next(stream);
    // The event carries the complete new list, not just the added form, so a page can replace what
    // it had.
    page_.setOpenableForms({"ovx_Base", "Demo #1", "My form"});
    const std::vector<Event> events = next(stream);
    ASSERT_EQ(namesOf(events), std::vector<std::string>{"forms"});
    EXPECT_EQ(events[0].data["forms"], json({"ovx_Base", "Demo #1", "My form"}));
}

}  // namespace
}  // namespace host::desk
