// Editing fields with the keys and the pointer as a person does: Shift with the movement keys
// selects, the clipboard keys copy, cut and paste between fields, Ctrl+Z and Ctrl+Y undo and
// redo, a press puts the cursor where it lands and a drag selects, a double click takes a
// word, the wheel and the scroll bar scroll a memo, and the cursor is kept in view. Texts are
// measured with known advances (letters 6 pixels, blanks 3, lines 12 apart).

#include <ostream>
#include <string>
#include <vector>

#include "host/api/Constants.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/input/TextSizeLimit.h"
#include "host/runtime/objects/TextView.h"
#include "host_fields/KnownMeasure.h"
#include "support/ObjectOfClass.h"
#include "tests/host/RuntimeFixture.h"

namespace host::testing {
namespace {

using nlohmann::json;

// Two memos side by side, each with a text box of 100 x 36 pixels (three lines) at 3, 2
// inside the field, and a one-line field below them.
json twoNotes() {
    auto memo = [](const char* name, int x) {
        return json{{"class", "Field"}, {"name", name}, {"rect", {x, 0, 106 * twipsPerPixel, 40 * twipsPerPixel}},
                    {"memo", true}};
    };
    return json::array({memo("#first", 0), memo("#second", 2000),
                        {{"class", "Field"}, {"name", "#number"}, {"rect", {0, 1000, 36 * twipsPerPixel, 300}}}});
}

class TextInputTest : public RuntimeFixture {
protected:
    void SetUp() override {
        runtime_->setTextMeasure(std::make_shared<KnownMeasure>());
        form_ = openForm("notes", twoNotes());
        ASSERT_NE(form_, nullptr);
    }

    host::FieldObject& field(std::string_view name) { return olva::test::objectAs<host::FieldObject>(object(*form_, name)); }

    void focusWith(std::string_view name, const std::string& text) {
        host::FieldObject& target = field(name);
        target.assignText(text);
        ASSERT_TRUE(runtime_->moveTo(*form_, target));
    }

    void key(int code, KeyModifiers modifiers = {}, std::string_view character = {}) {
        runtime_->keyPress(*form_, code, character, modifiers);
    }

    // A point inside a field's text box, in twips: x and y in pixels from the box's corner.
    static Point inBox(const Object& target, double x, double y) {
        const Rect rect = target.pageRect();
        return {rect.x + static_cast<std::int32_t>((3 + x) * twipsPerPixel),
                rect.y + static_cast<std::int32_t>((2 + y) * twipsPerPixel)};
    }

    FormInstance* form_ = nullptr;
    static constexpr KeyModifiers shift{true, false, false};
    static constexpr KeyModifiers control{false, true, false};
};

TEST_F(TextInputTest, ShiftWithTheMovementKeysSelectsAndTypingReplacesTheSelection) {
    focusWith("#first", "one two three");
    field("#first").placeCursorAndMarker(0);
    key(VK_Right, shift);
    key(VK_Right, shift);
    key(VK_Right, shift);
    EXPECT_EQ(selectedText(field("#first")), "one");
    key(VK_End, {true, true, false});
    EXPECT_EQ(selectedText(field("#first")), "one two three");
    key(VK_Left, {true, true, false});
    EXPECT_EQ(selectedText(field("#first")), "one two ") << "Ctrl+Shift+Left gives back a word";
    runtime_->keyPress(*form_, 'X', "X", shift);
    EXPECT_EQ(field("#first").text(), "Xthree");
    key(VK_Home);
    key(VK_Delete, shift);  // nothing selected: Shift+Delete cuts nothing
    EXPECT_EQ(field("#first").text(), "Xthree");
}

TEST_F(TextInputTest, TheClipboardKeysCopyAndPasteBetweenTwoNotes) {
    focusWith("#first", "copy these words");
    host::FieldObject& first = field("#first");
    first.setCursorPosition(5);
    first.setMarkerPosition(10);
    key('C', control, "c");
    EXPECT_EQ(runtime_->clipboardText(), "these");
    EXPECT_EQ(first.text(), "copy these words") << "a copy leaves the text";

    focusWith("#second", "into: ");
    key(VK_End, control);
    key('V', control, "v");
    EXPECT_EQ(field("#second").text(), "into: these");
    EXPECT_EQ(field("#second").value(), Value(std::string("into: these")));

    ASSERT_TRUE(runtime_->moveTo(*form_, first));
    first.setCursorPosition(0);
    first.setMarkerPosition(5);
    key('X', control, "x");
    EXPECT_EQ(first.text(), "these words");
    EXPECT_EQ(runtime_->clipboardText(), "copy ");
    key('Z', control, "z");
    EXPECT_EQ(first.text(), "copy these words") << "a cut is undone";
    key('Y', control, "y");
    EXPECT_EQ(first.text(), "these words");
    key('Z', {true, true, false}, "Z");
    EXPECT_EQ(first.text(), "these words") << "nothing more to redo";
    key('Z', control, "z");
    key('Z', {true, true, false}, "Z");
    EXPECT_EQ(first.text(), "these words") << "Ctrl+Shift+Z redoes";

    // A paste from the system's clipboard, as the desk's page hands it over: one step.
    runtime_->paste(*form_, "two\nlines");
    EXPECT_EQ(first.text(), "two\rlinesthese words");
    EXPECT_EQ(runtime_->clipboardText(), "two\nlines");
    key('Z', control, "z");
    EXPECT_EQ(first.text(), "these words");
}

TEST_F(TextInputTest, TheHistoryEndsWhenTheFieldLosesTheFocus) {
    focusWith("#first", "");
    for (const char* typed : {"a", "b"}) runtime_->keyPress(*form_, 0, typed);
    ASSERT_TRUE(runtime_->moveTo(*form_, field("#second")));
    ASSERT_TRUE(runtime_->moveTo(*form_, field("#first")));
    key('Z', control, "z");
    EXPECT_EQ(field("#first").text(), "ab");
}

TEST_F(TextInputTest, APressPutsTheCursorThereAndADragSelects) {
    focusWith("#first", "aaa bbb\rsecond");
    host::FieldObject& first = field("#first");
    runtime_->pointerMove(*form_, inBox(first, 22, 5));  // just past the blank (x 21)
    runtime_->buttonDown(*form_, MouseButton::left);
    EXPECT_EQ(first.cursorPosition(), 4);
    runtime_->pointerMove(*form_, inBox(first, 12.5, 17));
    EXPECT_EQ(first.cursorPosition(), 10);
    EXPECT_EQ(first.markerPosition(), 4);
    runtime_->buttonUp(*form_, MouseButton::left);
    EXPECT_EQ(selectedText(first), "bbb\rse");
    runtime_->pointerMove(*form_, inBox(first, 40, 5));
    EXPECT_EQ(first.cursorPosition(), 10) << "after the release the pointer selects nothing";

    runtime_->buttonDown(*form_, MouseButton::left, true);
    EXPECT_EQ(first.cursorPosition(), 7);
    EXPECT_EQ(first.markerPosition(), 4) << "a press with Shift extends the selection";
    runtime_->buttonUp(*form_, MouseButton::left);

    runtime_->pointerMove(*form_, inBox(first, 8, 17));
    runtime_->doubleClick(*form_);
    EXPECT_EQ(selectedText(first), "second");
}

TEST_F(TextInputTest, AFirstPressIntoAFieldGivesItTheFocusAndTheCursor) {
    field("#second").assignText("some words");
    runtime_->pointerMove(*form_, inBox(field("#second"), 40, 5));
    runtime_->buttonDown(*form_, MouseButton::left);
    runtime_->buttonUp(*form_, MouseButton::left);
    EXPECT_EQ(form_->focus(), &field("#second"));
    EXPECT_EQ(field("#second").cursorPosition(), 7);  // "some wo" ends at x 39
}

TEST_F(TextInputTest, TheWheelAndTheScrollBarScrollAMemoAndTypingBringsTheCursorBack) {
    std::string long_;
    for (int word = 0; word < 40; ++word) long_ += "aaa ";
    focusWith("#first", long_);
    host::FieldObject& first = field("#first");
    key(VK_End, control);
    EXPECT_GT(first.field().firstLine, 0) << "the end of the text in view";
    const std::int32_t atTheEnd = first.field().firstLine;

    runtime_->wheel(*form_, inBox(first, 10, 10), -2 * Runtime::wheelLinesPerNotch);
    EXPECT_EQ(first.field().firstLine, atTheEnd - 6);
    EXPECT_EQ(first.cursorPosition(), static_cast<std::int32_t>(long_.size())) << "the cursor stays";
    runtime_->keyPress(*form_, 'X', "X", shift);
    EXPECT_EQ(first.field().firstLine, atTheEnd + 1) << "typing brings the cursor into view, on a new line";

    // A press on the scroll bar's up arrow scrolls a line and leaves the cursor alone.
    const TextView view(first, runtime_->textMeasure());
    ASSERT_TRUE(view.scrollBar());
    const PixelRect& up = view.scrollBar()->upArrow;
    runtime_->pointerMove(*form_, {(up.x + 4) * twipsPerPixel, (up.y + 4) * twipsPerPixel});
    runtime_->buttonDown(*form_, MouseButton::left);
    runtime_->buttonUp(*form_, MouseButton::left);
    EXPECT_EQ(first.field().firstLine, atTheEnd);
    EXPECT_EQ(first.cursorPosition(), static_cast<std::int32_t>(long_.size()) + 1);

    // The wheel over another memo scrolls that one, focus or not.
    field("#second").assignText(long_);
    runtime_->wheel(*form_, inBox(field("#second"), 10, 10), 3);
    EXPECT_EQ(field("#second").field().firstLine, 3);
}

// Where a memo's cursor, marker and scroll stood.
struct Seen {
    std::int32_t cursor, marker, firstLine;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
    *out << "cursor " << seen.cursor << " marker " << seen.marker << " first line " << seen.firstLine;
}

TEST_F(TextInputTest, WhereRevealsWaitThePointerAndTheWheelFindTheTextScrolledAsTheKeysLeftIt) {
    // The same keys and pointer with every reveal made at once and with reveals that wait
    // for a reader (a scripted session): each press, double click and turn of the wheel lands
    // in the text as the keys before it scrolled it.
    std::vector<Seen> seen[2];
    for (const bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "reveals wait" : "reveals at once");
        runtime_->letRevealsWait(wait);
        focusWith("#first", "");
        Object& first = field("#first");
        auto type = [&](std::string_view text) {
            for (const char character : text) key(character == ' ' ? VK_Space : 'A', {}, std::string(1, character));
        };
        auto note = [&] { seen[wait].push_back({first.cursorPosition(), first.markerPosition(), first.as<FieldObject>()->field().firstLine}); };
        std::string twentyWords;
        for (int word = 0; word < 20; ++word) twentyWords += "aaa ";
        type(twentyWords);  // five lines of four words, three shown

        runtime_->pointerMove(*form_, inBox(first, 1, 1));
        runtime_->buttonDown(*form_, MouseButton::left);
        EXPECT_EQ(first.cursorPosition(), 32) << "the top line in view is the third";
        runtime_->pointerMove(*form_, inBox(first, 1, 13));  // a drag down a line
        runtime_->buttonUp(*form_, MouseButton::left);
        note();

        key(VK_End, control);
        type("bb cc");
        runtime_->pointerMove(*form_, inBox(first, 8, 25));
        runtime_->doubleClick(*form_);
        note();

        type(" dd");
        runtime_->wheel(*form_, inBox(first, 10, 10), -1);
        note();
        key(VK_Home, control);
        type("e");
        runtime_->wheel(*form_, inBox(first, 10, 10), 1);
        note();
    }
    EXPECT_EQ(seen[1], seen[0]);
}

TEST_F(TextInputTest, PageDownAndCtrlHomeInAMemo) {
    std::string long_;
    for (int word = 0; word < 40; ++word) long_ += "aaa ";  // ten lines of four words
    focusWith("#first", long_);
    host::FieldObject& first = field("#first");
    key(VK_Home, control);
    key(VK_PageDown);
    EXPECT_EQ(first.cursorPosition(), 3 * 16);
    EXPECT_EQ(first.field().firstLine, 3);
    key(VK_PageDown, shift);
    EXPECT_EQ(first.cursorPosition(), 6 * 16);
    EXPECT_EQ(first.markerPosition(), 3 * 16);
    key(VK_Home, control);
    EXPECT_EQ(first.cursorPosition(), 0);
    EXPECT_EQ(first.field().firstLine, 0);
}

TEST_F(TextInputTest, AOneLineFieldKeepsALongNumberInView) {
    focusWith("#number", "");
    for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}) runtime_->keyPress(*form_, 0, digit);
    // Ten digits are 60 pixels in a box of 30.
    EXPECT_EQ(field("#number").field().firstCharacter, 6u);
    key(VK_Home);
    EXPECT_EQ(field("#number").field().firstCharacter, 0u);
}

// Typing and pasting stop at the size limit of a text: an edit that would pass it is refused
// whole with a message, and the text stays as it was; one that stays within it, or shortens a
// text already past it (as a table may give one), goes in.
TEST_F(TextInputTest, AnEditThatWouldPassTheSizeLimitIsRefusedWholeWithAMessage) {
    const std::size_t limit = largestEditedText;
    const auto wordsOfLength = [](std::size_t length) {
        std::string words;
        while (words.size() < length) words += "word ";
        return words.substr(0, length);
    };
    struct Case {
        const char* what;
        std::size_t length;       // of the text, in words
        std::size_t selected;     // selected at its end
        std::string input;
        bool pasted;
        bool refused;
    };
    const Case cases[] = {
        {"a paste that fills the text to its limit", limit - 10, 0, std::string(10, 'b'), true, false},
        {"a paste one byte past it", limit - 10, 0, std::string(11, 'b'), true, true},
        {"a long paste over a selection that leaves room", limit, 100, std::string(100, 'b'), true, false},
        {"a character typed into a full text", limit, 0, "\u00e9", false, true},
        {"a two-byte character typed one byte short of the limit", limit - 1, 0, "\u00e9", false, true},
        {"a shorter text typed over a selection of a text past the limit", limit + 50, 10, "b", false, false},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.what);
        focusWith("#first", wordsOfLength(sample.length));
        host::FieldObject& note = field("#first");
        note.setMarkerPosition(static_cast<std::int32_t>(sample.length - sample.selected));
        note.setCursorPosition(static_cast<std::int32_t>(sample.length));
        observer_.lines.clear();
        if (sample.pasted)
            runtime_->paste(*form_, sample.input);
        else
            key(0, {}, sample.input);
        const bool messaged = std::ranges::any_of(observer_.lines, [](const std::string& line) {
            return line.starts_with("status Nothing was") && line.find("256 KiB") != std::string::npos;
        });
        EXPECT_EQ(messaged, sample.refused) << ::testing::PrintToString(observer_.lines);
        if (sample.refused) {
            EXPECT_EQ(note.text(), wordsOfLength(sample.length)) << "the text changed";
            if (sample.pasted) {
                EXPECT_EQ(runtime_->clipboardText(), sample.input) << "the paste is lost";
            }
        } else {
            EXPECT_EQ(note.text().size(), sample.length - sample.selected + sample.input.size());
        }
    }
    // A text past the limit can always be shortened.
    key(VK_Back);
    EXPECT_EQ(field("#first").text().size(), limit + 40);
}

TEST_F(TextInputTest, KeysWithAltOrCtrlTypeNothing) {
    focusWith("#first", "");
    runtime_->keyPress(*form_, 'Q', "q", control);
    runtime_->keyPress(*form_, 'Q', "q", {false, false, true});
    runtime_->keyPress(*form_, VK_F1 + 4, "", {});
    EXPECT_EQ(field("#first").text(), "");
}

}  // namespace
}  // namespace host::testing
