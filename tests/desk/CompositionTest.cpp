// What an input method composes on the desk: the focus field shows it in the window's frames
// until it is committed, and the commit reaches the field once, as typed text; Esc in the
// input method leaves the picture as it was; input that reaches the form, or the focus moving
// on, ends it; a composition where typing goes nowhere shows nothing.

#include <gtest/gtest.h>

#include "desk/RecordedDesk.h"
#include "host/render/Frame.h"

namespace host::desk::testing {
namespace {

const std::string notebook = "Demo #2";
const std::string kana = "\xE3\x81\x8B\xE3\x81\xAA";  // "かな", three bytes a character

class CompositionTest : public ::testing::Test {
protected:
    CompositionTest() {
        desk_.open(notebook);
        desk_.click(notebook, "#notes");
        desk_.key(notebook, "End");
    }

    FormInstance& form() { return *desk_.runtime().findForm(notebook); }
    Object& notes() { return *form().find("#notes"); }
    WindowPicture picture() { return desk_.page().snapshot().frames.at(form().windowHandle()); }
    static bool samePixels(const render::Frame& first, const render::Frame& second) {
        if (first.width != second.width || first.height != second.height) return false;
        for (int y = 0; y < first.height; ++y)
            for (int x = 0; x < first.width; ++x)
                if (first.pixel(x, y) != second.pixel(x, y)) return false;
        return true;
    }

    RecordedDesk desk_;
};

TEST_F(CompositionTest, ShowsInTheFieldsFramesAndTheCommitIsTypedOnce) {
    const std::string value = notes().text();
    const std::int32_t cursor = notes().cursorPosition();
    const WindowPicture before = picture();

    desk_.compose(notebook, kana, 3);
    ASSERT_TRUE(form().preEdit());
    EXPECT_EQ(form().preEdit()->text, kana);
    EXPECT_EQ(form().preEdit()->cursor, 3u);
    const WindowPicture composing = picture();
    EXPECT_GT(composing.number, before.number) << "no frame with the composition";
    EXPECT_FALSE(samePixels(*composing.pixels, *before.pixels));
    EXPECT_EQ(notes().text(), value) << "the composition reached the value";
    EXPECT_EQ(notes().cursorPosition(), cursor);

    // The page sends the commit as text before it says the composition ended.
    desk_.text(notebook, kana);
    EXPECT_FALSE(form().preEdit()) << "the committed text shows twice";
    std::string committed = value;
    committed.insert(static_cast<std::size_t>(cursor), kana);
    EXPECT_EQ(notes().text(), committed);
    const std::uint64_t afterCommit = picture().number;
    desk_.compose(notebook, "", 0);
    EXPECT_EQ(picture().number, afterCommit) << "the end of a committed composition changes nothing";
    EXPECT_EQ(notes().text(), committed);
}

TEST_F(CompositionTest, EscInTheInputMethodLeavesTheFieldAsItWas) {
    const WindowPicture before = picture();
    const std::string value = notes().text();
    const std::size_t steps = notes().editHistory().undo.size();
    desk_.compose(notebook, "wxyz", 2);
    desk_.compose(notebook, "wxyzwxyz", 8);  // it grows as the person types
    ASSERT_TRUE(form().preEdit());
    desk_.compose(notebook, "", 0);
    EXPECT_FALSE(form().preEdit());
    EXPECT_TRUE(samePixels(*picture().pixels, *before.pixels)) << "the field's picture is not as it was";
    EXPECT_EQ(notes().text(), value);
    EXPECT_EQ(notes().editHistory().undo.size(), steps) << "the composition became an undoable step";
}

TEST_F(CompositionTest, EndsWhenInputReachesTheFormOrTheFocusMovesOn) {
    struct Case {
        const char* name;
        void (*end)(RecordedDesk& desk);
    };
    const Case cases[] = {
        {"a key", [](RecordedDesk& desk) { desk.key(notebook, "ArrowLeft"); }},
        {"a click on a note's button", [](RecordedDesk& desk) { desk.click(notebook, "#ovx502_04"); }},
    };
    for (const Case& entry : cases) {
        desk_.click(notebook, "#notes");
        desk_.compose(notebook, "wxyz", 4);
        ASSERT_TRUE(form().preEdit()) << entry.name;
        desk_.hover(notebook, "#notes");
        EXPECT_TRUE(form().preEdit()) << entry.name << ": the pointer passing over ended it";
        entry.end(desk_);
        EXPECT_FALSE(form().preEdit()) << entry.name;
        EXPECT_EQ(notes().text().find("wxyz"), std::string::npos) << entry.name;
        desk_.compose(notebook, "", 0);
    }
}

// Each change of the composition travels as patches of the rows it changed: the picture they
// make is the one drawn whole, however far the composition wraps.
TEST_F(CompositionTest, TheRowsPatchedForEachChangeMakeThePictureDrawnWhole) {
    std::string longWords;
    for (int word = 0; word < 30; ++word) longWords += "words ";
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"a word", "wxyz"},
        {"grown past the line's end", longWords},
        {"shrunk back into the line", "wx"},
        {"in another script", kana},
    };
    desk_.click(notebook, "#notes");
    desk_.key(notebook, "Home");
    for (const Case& entry : cases) {
        desk_.compose(notebook, entry.text, entry.text.size());
        const std::shared_ptr<const render::Frame> patched = picture().pixels;
        desk_.repaint();
        EXPECT_TRUE(samePixels(*patched, *picture().pixels)) << entry.name;
    }
    desk_.compose(notebook, "", 0);
    const std::shared_ptr<const render::Frame> dropped = picture().pixels;
    desk_.repaint();
    EXPECT_TRUE(samePixels(*dropped, *picture().pixels)) << "dropped";
    // Committed, the same letters stand in the same place, no longer underlined.
    desk_.compose(notebook, "wx", 2);
    desk_.text(notebook, "wx");
    desk_.compose(notebook, "", 0);
    const std::shared_ptr<const render::Frame> committed = picture().pixels;
    desk_.repaint();
    EXPECT_TRUE(samePixels(*committed, *picture().pixels)) << "committed";
}

TEST_F(CompositionTest, ShowsNothingWhereTypingGoesNowhere) {
    struct Case {
        const char* name;
        void (*make)(FormInstance& form, Object& notes);
    };
    const Case cases[] = {
        {"no focus", [](FormInstance& form, Object&) { form.setFocus(nullptr); }},
        {"a field not open for editing", [](FormInstance&, Object& notes) { notes.as<FieldObject>()->setEditing(false); }},
    };
    for (const Case& entry : cases) {
        entry.make(form(), notes());
        desk_.repaint();  // the change drawn
        const std::uint64_t before = picture().number;
        desk_.compose(notebook, "wxyz", 4);
        EXPECT_FALSE(form().preEdit()) << entry.name;
        EXPECT_EQ(picture().number, before) << entry.name;
        desk_.compose(notebook, "", 0);
    }
}

}  // namespace
}  // namespace host::desk::testing
