// The information box holds the event thread until the page closes it, and only the box that
// is open can be closed.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "host/desk/protocol/PageState.h"

namespace host::desk {
namespace {

// Waits (without sleeping) until the page state shows a box.
DialogView openBox(PageState& page) {
    PageSnapshot snapshot = page.snapshot();
    while (!snapshot.dialog) snapshot = page.snapshotAfter(snapshot.version, std::chrono::seconds(5));
    return *snapshot.dialog;
}

TEST(PageStateTest, ABoxWaitsUntilThePageClosesIt) {
    PageState page;
    std::promise<bool> closed;
    std::thread eventThread([&] { closed.set_value(page.showDialogAndWait("Help", "Not available")); });
    const DialogView box = openBox(page);
    EXPECT_EQ(box.title, "Help");
    EXPECT_EQ(box.text, "Not available");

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
    openBox(page);
    page.stop();
    EXPECT_FALSE(closed.get_future().get());
    eventThread.join();
    EXPECT_FALSE(page.showDialogAndWait("edits not saved", "...")) << "returns at once";
}

TEST(PageStateTest, TheStatusLineGoesWithTheWindowOfTheFormThatWroteIt) {
    PageState page;
    page.addWindow({9100, "Demo #1", 10, 10});
    page.addWindow({9101, "Demo #2", 10, 10});
    page.setStatus("file chooser ready", 9100);
    page.removeWindow(9101);
    EXPECT_EQ(page.snapshot().status, "file chooser ready") << "another form closed";

    const std::uint64_t before = page.snapshot().statusVersion;
    page.removeWindow(9100);
    EXPECT_EQ(page.snapshot().status, "");
    EXPECT_GT(page.snapshot().statusVersion, before) << "the page hears of the cleared line";

    page.addWindow({9102, "Demo #3", 10, 10});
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
    page.publishPatches(1, *frame, patches, {});
    const PageSnapshot snapshot = page.snapshot();
    const WindowPicture& picture = snapshot.frames.at(1);
    ASSERT_EQ(picture.updates.size(), 1u);
    EXPECT_EQ(picture.updates[0].follows, 1u);
    EXPECT_EQ(picture.updates[0].number, 3u);
    EXPECT_EQ(picture.number, 3u);
}

}  // namespace
}  // namespace host::desk
