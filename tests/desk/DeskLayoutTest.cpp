// The windows as the person left them: the page's report read and checked, kept in the data
// directory for the owner alone, read back at the next start, and cut down to the forms that
// opened.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <ostream>

#include "host/desk/DeskLayout.h"
#include "host/desk/protocol/EventStream.h"
#include "host/desk/KeptStart.h"
#include "support/ScratchDirectory.h"

namespace host::desk {
namespace {

namespace fs = std::filesystem;

// Follows a desk layout through its life: parsed from the page's JSON, written to and read from
// the data directory, filtered by the forms that opened, and sent out on an event stream. Parsing
// and reading back return an optional and put the reason for a refusal in a string the caller
// passes, so the tests check both the empty result and the text. Windows are matched by title, and
// their order in the list is kept at each step because it is their stacking order. The file tests
// each work in a scratch directory of their own.
TEST(DeskLayoutTest, APageReportIsReadWithItsWindowsFromTheBackToTheFront) {
    std::string error;
    const std::optional<DeskLayout> layout = readLayoutRequest(
        R"({"windows":[{"title":"ovx_Base","left":16.4,"top":-3},{"title":"Demo #1","left":400,"top":24.6}],"active":"Demo #1"})",
        error);
    ASSERT_TRUE(layout) << error;
    ASSERT_EQ(layout->windows.size(), 2u);
    EXPECT_EQ(layout->windows[0].title, "ovx_Base");
    EXPECT_EQ((std::array{layout->windows[0].left, layout->windows[0].top}), (std::array{16, -3}));
    // 24.6 becomes 25 while 16.4 above becomes 16, so places are rounded to the nearest whole
    // number, not cut off.
    EXPECT_EQ(layout->windows[1].top, 25);
    EXPECT_EQ(layout->active, "Demo #1");

    // An empty list is still a layout, and a null active means that no window is active; neither
    // counts as an error.
    const std::optional<DeskLayout> none = readLayoutRequest(R"({"windows":[],"active":null})", error);
    ASSERT_TRUE(none) << error;
    EXPECT_FALSE(none->active);
}

// One body that must be refused; its name also becomes the suffix of the generated test, so it has
// to be unique and made of letters, digits or underscores.
struct RefusedLayout {
    const char* name;
    const char* body;
    // The case as a failing test names it.
    friend void PrintTo(const RefusedLayout& c, std::ostream* os) { *os << c.name; }
};

class RefusedLayoutTest : public ::testing::TestWithParam<RefusedLayout> {};

// The reason has to be filled in as well, since an empty result alone would not tell the caller
// what was wrong.
TEST_P(RefusedLayoutTest, ABodyThatIsNoLayoutIsRefusedWhole) {
    std::string error;
    EXPECT_FALSE(readLayoutRequest(GetParam().body, error));
    EXPECT_FALSE(error.empty());
}

// Each body has its own fault. In TitleTwice the two places differ and it is still refused,
// because a title has to identify one window.
INSTANTIATE_TEST_SUITE_P(Bodies, RefusedLayoutTest, ::testing::Values(
    RefusedLayout{"NoJson", "windows"},
    RefusedLayout{"NoWindows", R"({"active":null})"},
    RefusedLayout{"WindowsNotAList", R"({"windows":{"title":"a","left":0,"top":0}})"},
    RefusedLayout{"NoTitle", R"({"windows":[{"left":0,"top":0}]})"},
    RefusedLayout{"EmptyTitle", R"({"windows":[{"title":"","left":0,"top":0}]})"},
    RefusedLayout{"PlaceNotANumber", R"({"windows":[{"title":"a","left":"0","top":0}]})"},
    RefusedLayout{"PlaceTooFar", R"({"windows":[{"title":"a","left":1e9,"top":0}]})"},
    RefusedLayout{"TitleTwice", R"({"windows":[{"title":"a","left":0,"top":0},{"title":"a","left":5,"top":5}]})"},
    RefusedLayout{"ActiveNotATitle", R"({"windows":[],"active":7})"}),
    [](const ::testing::TestParamInfo<RefusedLayout>& info) { return std::string(info.param.name); });

TEST(DeskLayoutTest, TooManyWindowsAreNoLayout) {
    std::string body = R"({"windows":[)";
    // The titles run from f0 to f64, all different, so the refusal comes from the count of 65 and
    // not from a repeated title.
    for (int index = 0; index < 65; ++index)
        body += (index ? "," : "") + std::string(R"({"title":"f)") + std::to_string(index) + R"(","left":0,"top":0})";
    body += "]}";
    std::string error;
    EXPECT_FALSE(readLayoutRequest(body, error));
}

TEST(DeskLayoutTest, TheLayoutIsKeptForItsOwnerAndReadBackAtTheNextStart) {
    olva::test::ScratchDirectory directory{"desk-layout"};
    std::string warning;
    EXPECT_FALSE(keptLayout(directory.path(), warning)) << "none kept yet";
    EXPECT_TRUE(warning.empty()) << warning;

    DeskLayout layout;
    // A negative place and a title outside ASCII have to survive the trip through the file.
    layout.windows = {{"Demo #3", 40, 30}, {"Démo", -10, 500}};
    layout.active = "Démo";
    std::string error;
    ASSERT_TRUE(keepLayout(directory.path(), layout, error)) << error;
    struct stat status{};
    ASSERT_EQ(::stat((directory.path() / ".desk-windows").c_str(), &status), 0);
    // The mask drops the file type bits from the mode; what remains must be read and write for the
    // owner and nothing for anyone else.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_TRUE(isKeptForTheNextStart(".desk-windows")) << "a data directory holding only it is still fresh";

    const std::optional<DeskLayout> back = keptLayout(directory.path(), warning);
    ASSERT_TRUE(back) << warning;
    ASSERT_EQ(back->windows.size(), 2u);
    EXPECT_EQ(back->windows[1].title, "Démo");
    EXPECT_EQ(back->windows[1].top, 500);
    EXPECT_EQ(back->active, "Démo");
}

TEST(DeskLayoutTest, AKeptFileThatIsNoLayoutIsLeftAsideWithAWarning) {
    olva::test::ScratchDirectory directory{"desk-layout"};
    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before it is read.
    std::ofstream(directory.path() / ".desk-windows") << "{\"windows\": [\n";
    std::string warning;
    EXPECT_FALSE(keptLayout(directory.path(), warning));
    EXPECT_NE(warning.find(".desk-windows"), std::string::npos) << warning;

    // A link is never followed, whatever it points at.
    fs::remove(directory.path() / ".desk-windows");
    // The link's target is well-formed JSON, so broken syntax cannot be what causes the refusal
    // here.
    std::ofstream(directory.path() / "elsewhere") << R"({"windows":[]})";
    fs::create_symlink(directory.path() / "elsewhere", directory.path() / ".desk-windows");
    // Without this, the message left from the broken file would satisfy the last check.
    warning.clear();
    EXPECT_FALSE(keptLayout(directory.path(), warning));
    EXPECT_FALSE(warning.empty());
}

TEST(DeskLayoutTest, OnlyTheFormsThatOpenedKeepTheirPlaces) {
    DeskLayout layout;
    layout.windows = {{"Demo #3", 40, 30}, {"Gone", 10, 10}, {"Demo #1", 90, 70}};
    layout.active = "Gone";
    // The opened forms are named in the opposite order to show that the result follows the
    // layout's order, not this list's.
    const DeskLayout opened = layoutOfOpened(layout, {"Demo #1", "Demo #3"});
    ASSERT_EQ(opened.windows.size(), 2u);
    EXPECT_EQ(opened.windows[0].title, "Demo #3");
    EXPECT_EQ(opened.windows[1].title, "Demo #1");
    EXPECT_FALSE(opened.active) << "the active window was the one that did not open";
    layout.active = "Demo #1";
    EXPECT_EQ(layoutOfOpened(layout, {"Demo #1"}).active, "Demo #1");
}

TEST(DeskLayoutTest, APageIsGivenTheLayoutOnceTheDeskHasOneAfterTheWindowsAndAgainWhenItChanges) {
    PageState page;
    page.addWindow({9100, "Demo #1", 20, 10});
    EventStream early;
    EXPECT_EQ(early.eventsFor(page.snapshot()).find("event: layout"), std::string::npos)
        << "no layout before the desk has opened its start forms";

    const std::string layout = R"({"active":"Demo #1","windows":[{"left":5,"title":"Demo #1","top":6}]})";
    page.setLayout(layout);
    const std::string sent = early.eventsFor(page.snapshot());
    // The blank line ends the event, and the layout has to fit on its single data line.
    EXPECT_NE(sent.find("event: layout\ndata: " + layout + "\n\n"), std::string::npos) << sent;
    EXPECT_EQ(early.eventsFor(page.snapshot()), "") << "sent once";

    // A new stream has sent nothing yet, so its first batch carries the windows and the layout
    // together.
    EventStream connecting;
    const std::string first = connecting.eventsFor(page.snapshot());
    // This must stop the test on failure: a missing layout gives npos, the largest value, and the
    // order check below would then pass.
    ASSERT_NE(first.find("event: layout"), std::string::npos) << first;
    EXPECT_LT(first.find("event: windows"), first.find("event: layout")) << "the windows come first";
}

}  // namespace
}  // namespace host::desk
