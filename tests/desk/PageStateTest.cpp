// The information box holds the event thread until the page closes it, and only the box that
// is open can be closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>
#include <thread>

#include "host/desk/protocol/PageState.h"

namespace host::desk {
namespace {

// Waits (without sleeping) until the page state shows a box.
DialogView openBox(PageState& page) {
    // The wait is given the version of the snapshot just examined, so a box that opens between the
    // two calls still counts as news. The five seconds bound one wait only; the loop goes on until
    // there is a box.
    PageSnapshot snapshot = page.snapshot();
    while (!snapshot.dialog) snapshot = page.snapshotAfter(snapshot.version, std::chrono::seconds(5));
    return *snapshot.dialog;
}

TEST(PageStateTest, ABoxWaitsUntilThePageClosesIt) {
    PageState page;
    std::promise<bool> closed;
    // The call blocks until the box is closed, so it runs on a thread of its own and hands its
    // result over through the promise.
    std::thread eventThread([&] { closed.set_value(page.showDialogAndWait("Help", "Not available")); });
    const DialogView box = openBox(page);
    EXPECT_EQ(box.title, "Help");
    EXPECT_EQ(box.text, "Not available");

    // Ids tell boxes apart, so a close meant for another box is refused and the waiting thread
    // stays where it is.
    EXPECT_FALSE(page.closeDialog(box.id + 1)) << "another box";
    EXPECT_TRUE(page.snapshot().dialog.has_value()) << "a refused close changes nothing";
    EXPECT_TRUE(page.closeDialog(box.id));
    EXPECT_TRUE(closed.get_future().get());
    eventThread.join();
    EXPECT_FALSE(page.snapshot().dialog.has_value());
    EXPECT_FALSE(page.closeDialog(box.id)) << "closed already";
}

TEST(PageStateTest, StoppingReleasesAnOpenBoxAndRefusesNewOnes) {
    PageState page;
    std::promise<bool> closed;
    std::thread eventThread([&] { closed.set_value(page.showDialogAndWait("ovxLib; open", "...")); });
    // Makes sure the box is open before the stop; otherwise the stop could come first and only the
    // refusal of new boxes would be tested.
    openBox(page);
    page.stop();
    EXPECT_FALSE(closed.get_future().get());
    eventThread.join();
    // Called on the test's own thread, where nobody could close the box: if it waited, the test
    // would hang.
    EXPECT_FALSE(page.showDialogAndWait("edits not saved", "...")) << "returns at once";
}

TEST(PageStateTest, TheStatusLineGoesWithTheWindowOfTheFormThatWroteIt) {
    PageState page;
    page.addWindow({9100, "Demo #1", 10, 10});
    page.addWindow({9101, "Demo #2", 10, 10});
    // The window number records who wrote the line, and only the removal of that window clears it.
    page.setStatus("file chooser ready", 9100);
    page.removeWindow(9101);
    EXPECT_EQ(page.snapshot().status, "file chooser ready") << "another form closed";

    const std::uint64_t before = page.snapshot().statusVersion;
    page.removeWindow(9100);
    EXPECT_EQ(page.snapshot().status, "");
    EXPECT_GT(page.snapshot().statusVersion, before) << "the page hears of the cleared line";

    page.addWindow({9102, "Demo #3", 10, 10});
    // Without a window number the line belongs to no form, so it outlasts any window that is
    // removed.
    page.setStatus("written by the desk itself");
    page.removeWindow(9102);
    EXPECT_EQ(page.snapshot().status, "written by the desk itself");
}

TEST(PageStateTest, UpdatesRememberTheFrameTheyFollowAcrossWindows) {
    PageState page;
    auto frame = std::make_shared<const render::Frame>();
    page.publishWholeFrame(1, 1, frame, {});
    page.publishWholeFrame(2, 1, frame, {});
    std::vector<FramePatch> patches;
    // The numbering is shared by all windows: the whole frames of windows 1 and 2 take 1 and 2, so
    // this update gets 3. It follows 1, the last picture of its own window, and not 2. An update
    // with no patches is numbered too.
    page.publishPatches(1, *frame, patches, {});
    const PageSnapshot snapshot = page.snapshot();
    const WindowPicture& picture = snapshot.frames.at(1);
    ASSERT_EQ(picture.updates.size(), 1u);
    EXPECT_EQ(picture.updates[0].follows, 1u);
    EXPECT_EQ(picture.updates[0].number, 3u);
    EXPECT_EQ(picture.number, 3u);
}

render::Frame filledFrame(int width, int height, std::uint32_t pixel) {
    render::Frame frame;
    frame.width = width;
    frame.height = height;
    // The stride counts bytes while pixels holds one 32-bit value for each pixel: a 6 by 5 frame
    // has a stride of 24 and 30 entries.
    frame.stride = width * 4;
    frame.pixels.assign(static_cast<std::size_t>(width * height), pixel);
    return frame;
}

// The window's picture takes from the frame drawn exactly the areas of its patches, an area
// that reaches past the frame only as far as the frame goes, and keeps every other pixel.
TEST(PageStateTest, APictureTakesTheAreasOfItsPatchesFromTheFrameDrawn) {
    PageState page;
    page.publishWholeFrame(1, 1, std::make_shared<const render::Frame>(filledFrame(6, 5, 0xFF000000)), {});
    const render::Frame drawn = filledFrame(6, 5, 0xFFFFFFFF);
    // Areas are x, y, width, height. The first covers columns 1 and 2 of rows 1 and 2; the second
    // asks for 5 by 5 from (4, 3) but only columns 4 and 5 of rows 3 and 4 exist; the third has no
    // width and takes nothing. None carries data, so the pixels must come from the drawn frame.
    std::vector<FramePatch> patches{{{1, 1, 2, 2}, nullptr, PatchEncoding::rgba},
                                    {{4, 3, 5, 5}, nullptr, PatchEncoding::rgba},
                                    {{0, 4, 0, 1}, nullptr, PatchEncoding::rgba}};
    page.publishPatches(1, drawn, patches, {});
    const PageSnapshot snapshot = page.snapshot();
    const render::Frame& picture = *snapshot.frames.at(1).pixels;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool patched = (x >= 1 && x < 3 && y >= 1 && y < 3) || (x >= 4 && y >= 3);
            EXPECT_EQ(picture.pixel(x, y), patched ? 0xFFFFFFFFu : 0xFF000000u) << "at " << x << "," << y;
        }
}

// A ring that has taken more than it keeps reads its last entries, oldest first, and a copy
// (what a reader's snapshot holds) reads them alike.
TEST(PageStateTest, AKeptRingReadsItsNewestEntriesOldestFirstOnceItHasWrapped) {
    KeptRing<int, 4> ring;
    // With room for four, 5 and 6 are written over 1 and 2, which leaves 3 to 6 with the oldest in
    // the middle of the storage.
    for (int value = 1; value <= 6; ++value) ring.pushOverOldest() = value;
    const KeptRing<int, 4> copy = ring;
    // The cast gives both pointers the same type, which a braced list in a range-based for needs.
    for (const KeptRing<int, 4>* read : {static_cast<const KeptRing<int, 4>*>(&ring), &copy}) {
        ASSERT_EQ(read->size(), 4u);
        EXPECT_EQ(std::vector<int>(read->begin(), read->end()), (std::vector<int>{3, 4, 5, 6}));
        EXPECT_EQ((*read)[0], 3);
        EXPECT_EQ(read->back(), 6);
    }
    EXPECT_EQ(*std::find(ring.begin(), ring.end(), 5), 5);
    EXPECT_EQ(std::find(ring.begin(), ring.end(), 2), ring.end()) << "written over";
}

TEST(PageStateTest, AFullKeptRingGivesTheOldestEntryAsItWasToBeWrittenOver) {
    KeptRing<std::string, 2> ring;
    ring.pushOverOldest() = "first";
    ring.pushOverOldest() = "second";
    // The ring is full, so this is the place of the oldest entry, handed out with its old content
    // so that its storage can be used again. A caller must overwrite it, as the next lines do.
    std::string& place = ring.pushOverOldest();
    EXPECT_EQ(place, "first");
    place = "third";
    EXPECT_EQ(std::vector<std::string>(ring.begin(), ring.end()), (std::vector<std::string>{"second", "third"}));
    ring.clear();
    EXPECT_TRUE(ring.empty());
    EXPECT_EQ(ring.pushOverOldest(), "") << "a cleared ring keeps nothing of what it held";
}

// Past the updates a window keeps, each new one follows the one before it and the oldest go,
// and the patches of the update that went come back to the event thread as room.
TEST(PageStateTest, AWindowKeepsItsNewestUpdatesInOrderAndGivesBackTheRoomOfTheOldest) {
    PageState page;
    auto frame = std::make_shared<render::Frame>();
    frame->width = frame->height = 4;
    frame->stride = 16;
    frame->pixels.assign(16, 0);
    page.publishWholeFrame(1, 1, frame, {});
    std::vector<FramePatch> patches;
    std::size_t roomBack = 0;
    // Three inputs more than the window keeps, so exactly three updates are pushed out.
    for (std::uint64_t input = 1; input <= updatesKept + 3; ++input) {
        patches.resize(3, {{0, 0, 1, 1}, nullptr, PatchEncoding::rgba});
        page.publishPatches(1, *frame, patches, {"page", input});
        EXPECT_TRUE(patches.empty());
        // Publishing takes the patches and their storage. While the ring still has free places an
        // empty vector comes back; afterwards it is the vector of the update that went, emptied
        // but with room for its three patches.
        if (patches.capacity() >= 3) ++roomBack;
    }
    EXPECT_EQ(roomBack, 3u) << "once for each update that went";
    const PageSnapshot snapshot = page.snapshot();
    const WindowPicture& picture = snapshot.frames.at(1);
    ASSERT_EQ(picture.updates.size(), updatesKept);
    // Inputs 1 to 3 went with their updates, so the oldest one left is 4.
    EXPECT_EQ(picture.updates[0].input.sequence, 4u) << "the oldest kept";
    for (std::size_t index = 1; index < picture.updates.size(); ++index)
        EXPECT_EQ(picture.updates[index].follows, picture.updates[index - 1].number) << "update " << index;
    EXPECT_EQ(picture.updates.back().number, picture.number);
    EXPECT_EQ(picture.updates.back().input.sequence, updatesKept + 3);
}

// Past the patches of a description the state keeps, the one that went comes back to be
// written over.
TEST(PageStateTest, ADescriptionKeepsItsNewestPatchesAndGivesBackTheOldest) {
    PageState page;
    std::shared_ptr<const AccessibleTree> tree = std::make_shared<AccessibleTree>();
    std::shared_ptr<const std::string> patch;
    // The first description has nothing to differ from, so it comes without a patch.
    page.setAccessibleDescription(1, tree, patch);
    std::vector<const std::string*> given;
    for (std::size_t step = 1; step <= updatesKept + 2; ++step) {
        tree = std::make_shared<AccessibleTree>();
        auto text = std::make_shared<const std::string>("patch " + std::to_string(step));
        // Only the address is remembered, which is enough to recognise the very same string when
        // it comes back and does not keep it alive.
        given.push_back(text.get());
        patch = text;
        // Drops the test's second reference, so that patch is the only owner on this side when it
        // is handed over.
        text.reset();
        page.setAccessibleDescription(1, tree, patch);
        if (step <= updatesKept) {
            EXPECT_EQ(patch, nullptr) << "step " << step;
        } else {
            ASSERT_NE(patch, nullptr) << "step " << step;
            // At step updatesKept + 1 the string of step 1 comes back, at index 0; one step later
            // that of step 2, at index 1.
            EXPECT_EQ(patch.get(), given[step - updatesKept - 1]) << "step " << step;
        }
    }
    const PageSnapshot snapshot = page.snapshot();
    const AccessibleDescription& description = snapshot.accessible.at(1);
    ASSERT_EQ(description.patches.size(), updatesKept);
    EXPECT_EQ(*description.patches[0].json, "patch 3");
    EXPECT_EQ(*description.patches.back().json, "patch " + std::to_string(updatesKept + 2));
    // A reader can apply the kept patches one after another only if each starts from the version
    // the one before it produced, and the last must end at the current version.
    for (std::size_t index = 1; index < description.patches.size(); ++index)
        EXPECT_EQ(description.patches[index].follows, description.patches[index - 1].version) << "patch " << index;
    EXPECT_EQ(description.patches.back().version, description.version);
}

}  // namespace
}  // namespace host::desk
