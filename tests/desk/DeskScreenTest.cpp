// What the host shows reaches the page state: a window with its first frame as a whole once
// the form is open, later frames only when something changed, and nothing for a closed window.

#include <gtest/gtest.h>

#include "host/runtime/objects/BoxObject.h"
#include "host/desk/screen/DeskScreen.h"
#include "host/runtime/objects/FormInstance.h"

namespace host::desk {
namespace {

class DeskScreenTest : public ::testing::Test {
protected:
    DeskScreenTest() : form_("Demo #9", "demo9.json", "#Page2", Rect{0, 0, 300, 150}) {
        form_.setWindowHandle(9100);
        auto box = makeObjectOf<BoxObject>("#box");
        box->setRect(Rect{30, 30, 60, 45});
        box_ = box.get();
        form_.adopt(form_.page(), std::move(box));
        auto button = makeObject(ObjectClass::button, "#button");
        button->setRect(Rect{120, 30, 150, 90});
        button_ = button.get();
        form_.adopt(form_.page(), std::move(button));
    }
    std::uint64_t frameNumber() {
        PageSnapshot snapshot = page_.snapshot();
        auto picture = snapshot.frames.find(9100);
        return picture == snapshot.frames.end() ? 0 : picture->second.number;
    }

    PageState page_;
    DeskScreen screen_{page_};
    FormInstance form_;
    BoxObject* box_ = nullptr;
    Object* button_ = nullptr;
};

TEST_F(DeskScreenTest, AFormGetsItsWindowAndAWholeFirstFrameWhenItHasOpened) {
    screen_.screenChanged(form_);  // its open methods released held updates: no window yet
    EXPECT_EQ(frameNumber(), 0u);

    screen_.formOpened(form_);
    PageSnapshot snapshot = page_.snapshot();
    ASSERT_EQ(snapshot.windows.size(), 1u);
    EXPECT_EQ(snapshot.windows[0].title, "Demo #9");
    EXPECT_EQ(snapshot.windows[0].width, 20);  // 300 twips
    const WindowPicture& picture = snapshot.frames.at(9100);
    ASSERT_NE(picture.pixels, nullptr);
    EXPECT_EQ(picture.pixels->width, 20);
    EXPECT_TRUE(picture.updates.empty()) << "the first frame is whole";
}

TEST_F(DeskScreenTest, LaterFramesComeOnlyWhenSomethingChangedAndCarryTheirInput) {
    screen_.formOpened(form_);
    const std::uint64_t first = frameNumber();
    screen_.screenChanged(form_);
    EXPECT_EQ(frameNumber(), first) << "nothing changed";

    box_->setBox({box_->box().frame, 0x00FF00});  // a change in one place travels as a patch of that place
    screen_.beginInput({"p1", 12});
    screen_.screenChanged(form_);
    PageSnapshot snapshot = page_.snapshot();
    const WindowPicture& picture = snapshot.frames.at(9100);
    ASSERT_EQ(picture.updates.size(), 1u);
    EXPECT_EQ(picture.updates[0].follows, first);
    EXPECT_EQ(picture.updates[0].input.sequence, 12u);
    ASSERT_EQ(picture.updates[0].patches.size(), 1u);
    EXPECT_EQ(picture.updates[0].patches[0].area, (render::PixelRect{2, 2, 4, 3}));
}

TEST_F(DeskScreenTest, OnlyTheActiveWindowShowsItsFocus) {
    form_.setFocus(button_);
    screen_.formOpened(form_);
    const std::uint64_t opened = frameNumber();
    // The button's top left corner (120, 30 twips): its focus frame while it has the focus.
    auto buttonPixel = [&] { return page_.snapshot().frames.at(9100).pixels->pixel(8, 2); };
    const std::uint32_t focused = buttonPixel();

    screen_.setActiveWindow(std::nullopt);
    EXPECT_GT(frameNumber(), opened) << "losing the focus is drawn";
    EXPECT_NE(buttonPixel(), focused);
    const std::uint64_t unfocused = frameNumber();
    screen_.setActiveWindow(std::nullopt);
    EXPECT_EQ(frameNumber(), unfocused) << "nothing changed";

    screen_.setActiveWindow(9100);
    EXPECT_GT(frameNumber(), unfocused);
    EXPECT_EQ(buttonPixel(), focused);
}

TEST_F(DeskScreenTest, ScaleTwoDrawsTwiceTheSizeAndAClosedWindowIsGone) {
    page_.setScale(2);
    screen_.formOpened(form_);
    EXPECT_EQ(page_.snapshot().frames.at(9100).pixels->width, 40);
    screen_.formClosed("Demo #9", 9100);
    EXPECT_TRUE(page_.snapshot().windows.empty());
    EXPECT_EQ(frameNumber(), 0u);
}

}  // namespace
}  // namespace host::desk
