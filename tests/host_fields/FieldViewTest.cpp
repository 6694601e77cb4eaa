// Fields as they show: a memo wraps, scrolls to keep its cursor in view and shows its scroll
// bar; a one-line field scrolls sideways; the cursor moves by the lines as they show and goes
// where the pointer is pressed. Measured with known advances (KnownMeasure.h): "aaa" is 18
// pixels wide, a blank 3, so that a line of 100 pixels (or 84 beside the scroll bar) holds
// four words "aaa ".

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/input/FieldScrolling.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/objects/TextView.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/input/FieldScrolling.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/objects/TextView.h"
#include "host_fields/KnownMeasure.h"

namespace host {
namespace {

const testing::KnownMeasure measure;

std::string words(int count) {
    std::string text;
    for (int word = 0; word < count; ++word) text += "aaa ";
    return text;
}

// A memo at the page's corner whose text box is 100 pixels wide and shows the given number
// of lines: the sunken edge (2 pixels) and the margin (1) stand around it.
std::shared_ptr<FieldObject> memo(const std::string& text, int shownLines = 3) {
    auto field = makeObjectOf<FieldObject>("#notes");
    field->setRect({0, 0, (100 + 6) * twipsPerPixel, (shownLines * 12 + 4) * twipsPerPixel});
    field->setMemo(true);
    field->setEditing(true);
    field->assignText(text);
    return field;
}

// A one-line field whose text box is 30 pixels wide.
std::shared_ptr<FieldObject> oneLine(const std::string& text) {
    auto field = makeObjectOf<FieldObject>("#decValue");
    field->setRect({0, 0, (30 + 6) * twipsPerPixel, 20 * twipsPerPixel});
    field->setEditing(true);
    field->assignText(text);
    return field;
}

void placeCursor(Object& field, std::int32_t offset) {
    field.placeCursorAndMarker(offset);
    field.setCursorAtLineEnd(false);
}

TEST(FieldViewTest, AMemoTakesRoomForItsScrollBarOnlyWhenItsLinesRunPastItsBottom) {
    const auto fits = memo(words(12));  // three lines in three
    const TextView fitting(*fits, measure);
    EXPECT_FALSE(fitting.scrollBar());
    EXPECT_EQ(fitting.box(), (PixelRect{3, 2, 100, 36}));
    EXPECT_EQ(fitting.layout().lineCount(), 3u);

    const auto overflows = memo(words(13));
    const TextView overflowing(*overflows, measure);
    ASSERT_TRUE(overflowing.scrollBar());
    EXPECT_EQ(overflowing.box().width, 100 - scrollBarWidth);
    EXPECT_EQ(overflowing.scrollBar()->bar, (PixelRect{104 - scrollBarWidth, 2, scrollBarWidth, 36}));
    EXPECT_EQ(overflowing.layout().lineCount(), 4u);
    EXPECT_EQ(overflowing.lastFirstLine(), 1u);
}

TEST(FieldViewTest, TheCursorIsKeptInViewAndTheWheelScrollsWithoutIt) {
    const auto field = memo(words(20));  // five lines, three shown
    placeCursor(*field, static_cast<std::int32_t>(field->text().size()));
    revealCursor(*field, measure);
    EXPECT_EQ(field->field().firstLine, 2) << "the last line at the bottom";

    moveCursorToBegin(*field);
    revealCursor(*field, measure);
    EXPECT_EQ(field->field().firstLine, 0);

    placeCursor(*field, 4 * 4 * 3 + 1);  // on the fourth line
    revealCursor(*field, measure);
    EXPECT_EQ(field->field().firstLine, 1) << "scrolled as little as it takes";

    EXPECT_TRUE(scrollByLines(*field, measure, 10));
    EXPECT_EQ(field->field().firstLine, 2) << "never past the last line";
    EXPECT_FALSE(scrollByLines(*field, measure, 1));
    EXPECT_TRUE(scrollByLines(*field, measure, -5));
    EXPECT_EQ(field->field().firstLine, 0);
    EXPECT_EQ(field->cursorPosition(), 4 * 4 * 3 + 1) << "the wheel leaves the cursor where it is";

    // Text that loses lines takes the scroll back with it.
    field->setFirstLine(2);
    field->assignText(words(4));
    revealCursor(*field, measure);
    EXPECT_EQ(field->field().firstLine, 0);
}

const std::string threeLines = "aaa aaa aaa aaa aaa bb\raaa aaa aaa";

TEST(FieldViewTest, UpAndDownKeepTheirXThroughAShortLine) {
    // Lines: "aaa aaa aaa aaa " (wrapped, 0-16), "aaa bb" (16-22), "aaa aaa aaa" (23-34).
    const auto field = memo(threeLines);
    placeCursor(*field, 9);  // x 48
    EXPECT_TRUE(moveCursorDown(*field, measure));
    EXPECT_EQ(field->cursorPosition(), 22) << "the short line's end";
    EXPECT_TRUE(moveCursorDown(*field, measure));
    EXPECT_EQ(field->cursorPosition(), 32) << "back at x 48";
    EXPECT_FALSE(moveCursorDown(*field, measure));
    EXPECT_TRUE(moveCursorUp(*field, measure));
    EXPECT_TRUE(moveCursorUp(*field, measure));
    EXPECT_EQ(field->cursorPosition(), 9);
    // Another move forgets the x.
    moveCursorLeft(*field);
    EXPECT_FALSE(field->cursorGoalX());
}

TEST(FieldViewTest, HomeAndEndGoToTheLineAsItShows) {
    const auto field = memo(threeLines);
    placeCursor(*field, 5);
    EXPECT_TRUE(moveCursorToLineEnd(*field, measure));
    EXPECT_EQ(field->cursorPosition(), 16);
    EXPECT_TRUE(field->cursorAtLineEnd()) << "at the end of the wrapped line, not the start of the next";
    const TextView view(*field, measure);
    EXPECT_EQ(view.layout().lineOf({16, field->cursorAtLineEnd()}), 0u);
    EXPECT_FALSE(moveCursorToLineEnd(*field, measure)) << "already there";
    EXPECT_TRUE(moveCursorToLineBegin(*field, measure));
    EXPECT_EQ(field->cursorPosition(), 0);

    placeCursor(*field, 16);  // the start of "aaa bb"
    EXPECT_TRUE(moveCursorToLineEnd(*field, measure));
    EXPECT_EQ(field->cursorPosition(), 22);
    EXPECT_FALSE(field->cursorAtLineEnd()) << "a line the text breaks ends before its break";
    EXPECT_TRUE(moveCursorToLineBegin(*field, measure, true));
    EXPECT_EQ(field->cursorPosition(), 16);
    EXPECT_EQ(field->markerPosition(), 22) << "Shift+Home selects the line";
}

TEST(FieldViewTest, PagesMoveTheCursorAndTheTextByTheLinesInView) {
    const auto field = memo(words(20));  // five lines of 16 characters, three shown
    placeCursor(*field, 1);
    EXPECT_TRUE(moveCursorPageDown(*field, measure));
    EXPECT_EQ(field->cursorPosition(), 3 * 16 + 1);
    EXPECT_EQ(field->field().firstLine, 2);
    EXPECT_TRUE(moveCursorPageDown(*field, measure));
    EXPECT_EQ(field->cursorPosition(), 4 * 16 + 1) << "the last line";
    EXPECT_TRUE(moveCursorPageDown(*field, measure));
    EXPECT_EQ(field->cursorPosition(), 80) << "on the last page: the end";
    EXPECT_FALSE(moveCursorPageDown(*field, measure));
    EXPECT_TRUE(moveCursorPageUp(*field, measure, true));
    EXPECT_EQ(field->markerPosition(), 80) << "with Shift the page is selected";
    EXPECT_LT(field->cursorPosition(), 80);
}

TEST(FieldViewTest, APressPutsTheCursorAtTheNearestGapAndADoubleClickTakesTheWord) {
    // The text box starts at 3, 2 on the page; "aim bb" has its gaps at 0, 6, 8, 18, 21, 27, 33.
    const auto field = memo("aim bb\rsecond line");
    placeCursorAt(*field, measure, 3 + 13.5, 2 + 5);
    EXPECT_EQ(field->cursorPosition(), 3);
    placeCursorAt(*field, measure, 3 + 7, 2 + 12 + 5, true);
    EXPECT_EQ(field->cursorPosition(), 8);
    EXPECT_EQ(field->markerPosition(), 3) << "Shift or a drag selects from where the cursor was";
    placeCursorAt(*field, measure, 3 + 500, 2 + 500);
    EXPECT_EQ(field->cursorPosition(), static_cast<std::int32_t>(field->text().size())) << "below the text: its end";

    selectWordAt(*field, measure, 3 + 7, 2 + 5);
    EXPECT_EQ(field->markerPosition(), 0);
    EXPECT_EQ(field->cursorPosition(), 3);
    selectWordAt(*field, measure, 3 + 20, 2 + 12 + 5);
    EXPECT_EQ(selectedText(*field), "second");
    selectWordAt(*field, measure, 3 + 40, 2 + 12 + 5);  // "second " is 39 pixels
    EXPECT_EQ(selectedText(*field), "line");

    // Scrolled, the point falls on a later line.
    const auto scrolled = memo(words(20));
    scrolled->setFirstLine(2);
    placeCursorAt(*scrolled, measure, 3, 2 + 5);
    EXPECT_EQ(scrolled->cursorPosition(), 2 * 16);
}

TEST(FieldViewTest, AOneLineFieldScrollsSidewaysByWholeCharacters) {
    // "abcdefghjk" is 60 pixels in a box of 30; the cursor (a pixel wide) shows up to x 29.
    const auto field = oneLine("abcdefghjk");
    placeCursor(*field, 10);
    revealCursor(*field, measure);
    EXPECT_EQ(field->field().firstCharacter, 6u);
    const TextView scrolled(*field, measure);
    EXPECT_EQ(scrolled.scrollX(), 36);
    EXPECT_EQ(scrolled.caretX({10, false}), scrolled.box().x + 24);

    moveCursorToBegin(*field);
    revealCursor(*field, measure);
    EXPECT_EQ(field->field().firstCharacter, 0u);

    placeCursor(*field, 5);  // x 30: one pixel too far
    revealCursor(*field, measure);
    EXPECT_EQ(field->field().firstCharacter, 1u);

    // Deleting from the end scrolls back to fill the box, and not at all once the text fits.
    placeCursor(*field, 10);
    revealCursor(*field, measure);
    for (int deleted = 0; deleted < 5; ++deleted) deleteLeft(*field);
    revealCursor(*field, measure);
    EXPECT_EQ(field->field().firstCharacter, 1u) << "\"abcde\" is 30 pixels";
    deleteLeft(*field);
    revealCursor(*field, measure);
    EXPECT_EQ(field->field().firstCharacter, 0u);
}

TEST(FieldViewTest, TheScrollBarShowsThePartInViewAndScrollsByLinePageAndThumb) {
    // Six lines shown of 24: the track is 72 - 2 x 16 = 40 pixels, the thumb 10 of them.
    const auto field = memo(words(96), 6);
    TextView view(*field, measure);
    ASSERT_TRUE(view.scrollBar());
    const ScrollBar bar = *view.scrollBar();
    EXPECT_EQ(bar.upArrow, (PixelRect{bar.bar.x, 2, scrollBarWidth, 16}));
    EXPECT_EQ(bar.track, (PixelRect{bar.bar.x, 18, scrollBarWidth, 40}));
    EXPECT_EQ(bar.thumb, (PixelRect{bar.bar.x, 18, scrollBarWidth, 10}));

    const double x = bar.bar.x + 8;
    EXPECT_EQ(scrollBarPartAt(view, x, 5), ScrollBarPart::upArrow);
    EXPECT_EQ(scrollBarPartAt(view, x, 20), ScrollBarPart::thumb);
    EXPECT_EQ(scrollBarPartAt(view, x, 40), ScrollBarPart::trackBelow);
    EXPECT_EQ(scrollBarPartAt(view, x, 70), ScrollBarPart::downArrow);
    EXPECT_EQ(scrollBarPartAt(view, bar.bar.x - 1, 20), ScrollBarPart::none);

    EXPECT_TRUE(pressScrollBar(*field, measure, ScrollBarPart::downArrow));
    EXPECT_EQ(field->field().firstLine, 1);
    EXPECT_TRUE(pressScrollBar(*field, measure, ScrollBarPart::trackBelow));
    EXPECT_EQ(field->field().firstLine, 7);
    EXPECT_EQ(TextView(*field, measure).scrollBar()->thumb.y, 18 + 12) << "30 pixels of travel for 18 lines";
    EXPECT_FALSE(pressScrollBar(*field, measure, ScrollBarPart::thumb)) << "the thumb is dragged, not pressed";

    // The thumb held 4 pixels below its top follows the pointer.
    EXPECT_TRUE(dragScrollThumb(*field, measure, 18 + 4 + 30, 4));
    EXPECT_EQ(field->field().firstLine, 18);
    EXPECT_TRUE(dragScrollThumb(*field, measure, 0, 4));
    EXPECT_EQ(field->field().firstLine, 0);
    EXPECT_TRUE(dragScrollThumb(*field, measure, 18 + 4 + 15, 4));
    EXPECT_EQ(field->field().firstLine, 9);
}

// A measure that counts the paragraph windows it measures: one for each layout made.
class CountingMeasure final : public TextMeasure {
public:
    double advance(const Font& font, std::string_view text) const override { return known_.advance(font, text); }
    FontMetrics metrics(const Font& font) const override { return known_.metrics(font); }
    std::vector<double> characterAdvances(const Font& font, std::string_view paragraph,
                                          std::span<const std::size_t> starts) const override {
        ++measured;
        return TextMeasure::characterAdvances(font, paragraph, starts);
    }
    mutable int measured = 0;

private:
    testing::KnownMeasure known_;
};

TEST(FieldViewTest, AKeyInAMemoBesideItsScrollBarLaysTheTextOutOnceBesideTheBar) {
    // One paragraph of ten lines beside the bar, three shown: no paragraph count tells that
    // the bar is needed, only its lines.
    const auto field = memo(words(40));
    const CountingMeasure counting;
    ASSERT_TRUE(TextView(*field, counting).scrollBar());
    placeCursor(*field, static_cast<std::int32_t>(field->text().size()));
    insertText(*field, "b");
    counting.measured = 0;
    const TextView typed(*field, counting);
    EXPECT_TRUE(typed.scrollBar());
    EXPECT_EQ(counting.measured, 1) << "laid out beside the bar only, not first without it";
}

TEST(FieldViewTest, ACursorAtTheStartScrollsBackToTheStartAndANoteShownAnewIsNotLaidOutForIt) {
    // Scrolled away from the start, a cursor put there brings the start back into view.
    struct Case {
        const char* name;
        std::shared_ptr<FieldObject> field;
    };
    const std::vector<Case> cases{{"a memo", memo(words(20))}, {"a one-line field", oneLine("abcdefghjk")}};
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        FieldObject& field = *tried.field;
        placeCursor(field, static_cast<std::int32_t>(field.text().size()));
        revealCursor(field, measure);
        ASSERT_TRUE(field.field().firstLine > 0 || field.field().firstCharacter > 0) << "scrolled to the end";
        placeCursor(field, 0);
        revealCursor(field, measure);
        EXPECT_EQ(field.field().firstLine, 0);
        EXPECT_EQ(field.field().firstCharacter, 0u);
    }

    // A long note given anew shows from its start with the cursor there: in view already.
    const auto note = memo(words(4));
    const CountingMeasure counting;
    note->assignText(words(40));
    revealCursor(*note, counting);
    EXPECT_EQ(counting.measured, 0) << "nothing laid out to reveal a cursor at the start";
    EXPECT_EQ(note->field().firstLine, 0);
    EXPECT_FALSE(note->cursorToReveal());

    // The cursor further on is revealed as before.
    placeCursor(*note, static_cast<std::int32_t>(note->text().size()));
    revealCursor(*note, counting);
    EXPECT_EQ(note->field().firstLine, 7) << "ten lines, three shown";
}

// Reveals that wait until the scroll is read come out where the same reveals made step by step
// leave it: also where one step scrolled down and a later one back up part of the way, which
// the last reveal alone would not undo.
TEST(FieldViewTest, RevealsThatWaitSettleWhereRevealsMadeAtOnceLeaveTheScroll) {
    struct Step {
        std::int32_t cursor = -1;  // where the cursor is put first; -1 leaves it
        std::string typed;         // then typed
        int backspaces = 0;        // then taken back
    };
    struct Case {
        const char* name;
        std::function<std::shared_ptr<FieldObject>()> make;
        std::vector<Step> steps;
    };
    const std::int32_t fifthLine = 4 * 4 * 4 + 1;
    const std::vector<Case> cases{
        {"a memo typed into at its end", [] { return memo(words(8)); }, {{32, "aaa "}, {-1, "aaa "}, {-1, "aaa aaa "}}},
        {"a memo scrolled down, then up a little",
         [] { return memo(words(24)); },
         {{96, ""}, {fifthLine, ""}, {-1, "b"}}},
        {"a memo scrolled down by typing, then taken back",
         [] { return memo(words(11)); },
         {{44, "aaa aaa aaa aaa aaa aaa aaa aaa "}, {-1, "", 16}, {20, ""}}},
        {"a one-line field scrolled right, then left a little",
         [] { return oneLine("abcdefghjkabcdefghjk"); },
         {{20, ""}, {12, ""}, {-1, "x"}}},
        {"a one-line field typed into and taken back", [] { return oneLine("abc"); },
         {{3, "defghjk"}, {-1, "", 5}, {-1, "lm"}}},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        const auto atOnce = tried.make();
        const auto waiting = tried.make();
        const auto shared = std::make_shared<testing::KnownMeasure>();
        for (const Step& step : tried.steps) {
            for (FieldObject* field : {atOnce.get(), waiting.get()}) {
                if (step.cursor >= 0) placeCursor(*field, step.cursor);
                if (!step.typed.empty()) insertText(*field, step.typed);
                for (int taken = 0; taken < step.backspaces; ++taken) deleteLeft(*field);
                field->setCursorToReveal(true);
            }
            revealCursor(*atOnce, *shared);
            keepRevealWaiting(*waiting, shared);
        }
        settleWaitingReveals(*waiting);
        EXPECT_EQ(waiting->field().firstLine, atOnce->field().firstLine);
        EXPECT_EQ(waiting->field().firstCharacter, atOnce->field().firstCharacter);
        EXPECT_EQ(waiting->text(), atOnce->text()) << "settling puts back the text as it stands";
        EXPECT_EQ(waiting->cursorPosition(), atOnce->cursorPosition());
        EXPECT_TRUE(waiting->waitingReveals().reveals.empty());
    }
}

TEST(FieldViewTest, TypingWhileRevealsWaitLaysNothingOutAndATextGivenAnewDropsWhatWaited) {
    const auto note = memo(words(4));
    const auto counting = std::make_shared<CountingMeasure>();
    placeCursor(*note, static_cast<std::int32_t>(note->text().size()));
    for (int line = 0; line < 5; ++line) {
        insertText(*note, words(4));
        keepRevealWaiting(*note, counting);
    }
    EXPECT_EQ(counting->measured, 0) << "nothing laid out while the reveals wait";
    EXPECT_EQ(note->field().firstLine, 0) << "not yet scrolled";

    // Read, the scroll is the one the five reveals give: six lines, three shown.
    settleWaitingReveals(*note);
    EXPECT_EQ(note->field().firstLine, 3);
    EXPECT_GT(counting->measured, 0);

    // A text given anew shows from its start: what waited for the old text is never laid out.
    insertText(*note, "aaa ");
    keepRevealWaiting(*note, counting);
    const int before = counting->measured;
    placeCursor(*note, 0);  // as a note switched to shows it
    note->assignText(words(30));
    keepRevealWaiting(*note, counting);
    settleWaitingReveals(*note);
    EXPECT_EQ(counting->measured, before);
    EXPECT_EQ(note->field().firstLine, 0);

    // A reveal made at once settles what waited before it.
    placeCursor(*note, static_cast<std::int32_t>(note->text().size()));
    keepRevealWaiting(*note, counting);
    moveCursorToBegin(*note);
    revealCursor(*note, *counting);
    EXPECT_EQ(note->field().firstLine, 0) << "scrolled to the end, then back to the start";
    EXPECT_TRUE(note->waitingReveals().reveals.empty());
}

TEST(FieldViewTest, TheScrollBarComesAndGoesWithTheLinesAsKeysChangeTheText) {
    // Typed and taken back letter by letter across the point where the lines overflow, at the
    // end, in the middle and at the start of one paragraph, and across a line break: after
    // each key the memo shows as a memo given that text afresh does.
    struct Case {
        const char* name;
        std::string text;
        std::int32_t at;
    };
    const std::string paragraph = words(11);
    const std::vector<Case> cases{
        {"at the end", paragraph, static_cast<std::int32_t>(paragraph.size())},
        {"in the middle", paragraph, 20},
        {"at the start", paragraph, 0},
        {"after a line break", "aaa aaa\r" + words(7), 8},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        const auto field = memo(tried.text);
        const testing::KnownMeasure kept;
        placeCursor(*field, tried.at);
        auto expectAsAfresh = [&](int key) {
            const TextView view(*field, kept);
            const auto fresh = memo(field->text());
            const testing::KnownMeasure freshMeasure;
            const TextView freshView(*fresh, freshMeasure);
            EXPECT_EQ(view.scrollBar().has_value(), freshView.scrollBar().has_value()) << "key " << key;
            EXPECT_EQ(view.box(), freshView.box()) << "key " << key;
            EXPECT_EQ(view.layout().lineCount(), freshView.layout().lineCount()) << "key " << key;
        };
        expectAsAfresh(0);
        for (int key = 1; key <= 24; ++key) {
            insertText(*field, key % 4 == 0 ? " " : "a");
            expectAsAfresh(key);
        }
        for (int key = 25; key <= 48; ++key) {
            deleteLeft(*field);
            expectAsAfresh(key);
        }
    }
}

}  // namespace
}  // namespace host
