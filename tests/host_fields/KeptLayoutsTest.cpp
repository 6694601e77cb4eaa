// The layouts an object keeps of its text: brought up to date from the one before an edit,
// each is the layout a fresh layout gives, line for line and place for place; a text shown
// again is not laid out again; and a layout made in one measure's fonts is never given for
// another measure.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host_fields/KnownMeasure.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/objects/KeptLayouts.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/text/UnicodeText.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/objects/KeptLayouts.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/text/UnicodeText.h"

namespace host {
namespace {

const Font font{"Known", 8, Black, false};
const LayoutOptions wrapped{40, TextWrap::words, TextAlignment::left};

void expectSameLayout(std::string_view text, const TextLayout& kept, const TextLayout& fresh) {
    ASSERT_EQ(kept.lineCount(), fresh.lineCount());
    for (std::size_t line = 0; line < kept.lineCount(); ++line) {
        const TextLayout::Line a = kept.line(line);
        const TextLayout::Line b = fresh.line(line);
        EXPECT_EQ(a.begin, b.begin) << line;
        EXPECT_EQ(a.end, b.end) << line;
        EXPECT_EQ(a.next, b.next) << line;
        EXPECT_EQ(a.wrapped, b.wrapped) << line;
        EXPECT_DOUBLE_EQ(a.width, b.width) << line;
        const std::vector<TextLayout::Stop> stopsA = kept.stops(line);
        const std::vector<TextLayout::Stop> stopsB = fresh.stops(line);
        ASSERT_EQ(stopsA.size(), stopsB.size()) << line;
        for (std::size_t stop = 0; stop < stopsA.size(); ++stop) {
            EXPECT_EQ(stopsA[stop].position, stopsB[stop].position) << line << " " << stop;
            EXPECT_DOUBLE_EQ(stopsA[stop].x, stopsB[stop].x) << line << " " << stop;
        }
    }
    // Every caret place finds its line and x as in the fresh layout.
    for (std::size_t position : characterStarts(text)) {
        for (bool atLineEnd : {false, true}) {
            const Caret caret{position, atLineEnd};
            EXPECT_EQ(kept.lineOf(caret), fresh.lineOf(caret)) << position << " " << atLineEnd;
            EXPECT_DOUBLE_EQ(kept.xOf(caret), fresh.xOf(caret)) << position << " " << atLineEnd;
        }
    }
}

std::string paragraphsOf(int count) {
    std::string text;
    for (int paragraph = 0; paragraph < count; ++paragraph) {
        if (paragraph > 0) text += '\r';
        text += "paragraph " + std::to_string(paragraph) + " of some words that wrap";
    }
    return text;
}

// Each step edits the text the step before left, as a person's keys and pastes do.
TEST(KeptLayouts, AnEditedTextIsLaidOutAsAfresh) {
    struct Step {
        const char* name;
        std::string text;
    };
    const std::string many = paragraphsOf(8);
    const std::string longParagraph = "a long paragraph " + std::string(20, 'x') + " of many words, more than one line holds";
    const std::vector<Step> steps{
        {"the first text", many},
        {"a letter typed in the first paragraph", "X" + many},
        {"a letter typed in the last paragraph", "X" + many + "Y"},
        {"a paragraph broken in two in the middle", "X" + paragraphsOf(4) + " of\r two" + many.substr(paragraphsOf(4).size())},
        {"the two joined again", "X" + many + "Y"},
        {"three paragraphs taken out", "X" + paragraphsOf(2) + many.substr(paragraphsOf(5).size()) + "Y"},
        {"a line break of two characters", "X" + paragraphsOf(2) + "\r\nmore" + many.substr(paragraphsOf(5).size()) + "Y"},
        {"its second character taken out", "X" + paragraphsOf(2) + "\rmore" + many.substr(paragraphsOf(5).size()) + "Y"},
        {"a long paragraph typed at the start", longParagraph + "\r" + many},
        {"a word typed inside the long paragraph", "a long paragraph " + std::string(20, 'x') + " of many new words, more than one line holds\r" + many},
        {"the whole text replaced", "other"},
        {"emptied", ""},
        {"written into the empty text", "one\rtwo"},
        {"a line break at the very end", "one\rtwo\r"},
    };
    const auto made = makeObjectOf<FieldObject>("notes");
    Object& field = *made;
    const testing::KnownMeasure measure;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        field.assignText(step.text);
        const std::shared_ptr<const TextLayout> kept = keptLayoutOf(field, font, wrapped, measure);
        const testing::KnownMeasure fresh;
        expectSameLayout(step.text, *kept, TextLayout(step.text, font, wrapped, fresh));
    }
}

// A layout asked for within a number of lines is refused only where the text has more: what
// the layout kept for the text before an edit tells of the edited text's lines, without laying
// it out, is never more than it has. Each edit is made of the text before it, as keys and
// pastes make them, and each is asked first within the lines it has.
TEST(KeptLayouts, ALayoutWithinItsLinesIsNeverRefused) {
    const std::string many = paragraphsOf(6);
    const std::string longParagraph = "a long paragraph of many words " + std::string(30, 'x') + " more than one line holds";
    const std::vector<std::string> texts{
        many,
        many + "Y",                                          // typed at the end
        "X" + many + "Y",                                    // at the start
        longParagraph + "\r" + many,                        // a long paragraph put before
        "a long paragraph of many words xx more than one line holds\r" + many,  // a word shortened: it moves up
        "a long paragraph of many wordsxx more than one line holds\r" + many,   // a blank taken out: two join
        "a long paragraph of many wordsxx more than one line holds" + many,      // two paragraphs joined
        "a long paragraph of many wordsxx more than\r\none line holds" + many,  // broken by two characters
        "a long paragraph of many wordsxx more than\rone line holds" + many,    // its second taken out
        "short",                                             // the whole text replaced
        "",
        longParagraph,
        longParagraph.substr(0, 20) + longParagraph.substr(50),  // the middle of a paragraph taken out
    };
    const auto made = makeObjectOf<FieldObject>("notes");
    Object& field = *made;
    const testing::KnownMeasure measure;
    for (std::size_t step = 0; step < texts.size(); ++step) {
        field.assignText(texts[step]);
        const std::size_t lines = TextLayout(field.text(), font, wrapped, testing::KnownMeasure()).lineCount();
        const std::shared_ptr<const TextLayout> within = keptLayoutWithin(field, font, wrapped, measure, lines);
        ASSERT_NE(within, nullptr) << "step " << step;
        EXPECT_EQ(within->lineCount(), lines) << "step " << step;
        ASSERT_GT(lines, 0u);
        EXPECT_EQ(keptLayoutWithin(field, font, wrapped, measure, lines - 1), nullptr) << "step " << step << ", kept";
    }
    // A letter typed at the end of a long paragraph: its lines above the edit are known, and
    // a layout within fewer is refused.
    field.assignText(longParagraph + longParagraph);
    const std::shared_ptr<const TextLayout> before = keptLayoutOf(field, font, wrapped, measure);
    ASSERT_GT(before->lineCount(), 6u);
    field.replaceText(field.text().size(), 0, "z");
    EXPECT_EQ(keptLayoutWithin(field, font, wrapped, measure, before->lineCount() - 3), nullptr);
}

TEST(KeptLayouts, ATextShownAgainIsTheLayoutKeptForIt) {
    const auto made = makeObject(ObjectClass::text, "notes");  // a text takes typing
    Object& field = *made;
    const testing::KnownMeasure measure;
    field.assignText("the first note");
    const std::shared_ptr<const TextLayout> first = keptLayoutOf(field, font, wrapped, measure);
    EXPECT_EQ(keptLayoutOf(field, font, wrapped, measure), first) << "asked again";
    field.assignText("the second note");
    const std::shared_ptr<const TextLayout> second = keptLayoutOf(field, font, wrapped, measure);
    EXPECT_NE(second, first);
    // Switched back to the first note, and to the second: neither is laid out again.
    field.assignText("the first note");
    EXPECT_EQ(keptLayoutOf(field, font, wrapped, measure), first);
    field.assignText("the second note");
    EXPECT_EQ(keptLayoutOf(field, font, wrapped, measure), second);
    field.placeCursorAndMarker(static_cast<std::int32_t>(field.text().size()));
    // A letter typed and taken back: the text as it was is the layout kept for it.
    insertText(field, "x");
    EXPECT_NE(keptLayoutOf(field, font, wrapped, measure), second);
    deleteLeft(field);
    EXPECT_EQ(keptLayoutOf(field, font, wrapped, measure), second);
    // Another width is another layout of the same text.
    const LayoutOptions wider{80, TextWrap::words, TextAlignment::left};
    EXPECT_NE(keptLayoutOf(field, font, wider, measure), second);
    EXPECT_EQ(keptLayoutOf(field, font, wrapped, measure), second) << "still kept";
}

TEST(KeptLayouts, ALayoutInOneMeasuresFontsIsNotGivenForAnother) {
    const auto made = makeObjectOf<FieldObject>("notes");
    Object& field = *made;
    field.assignText("words in two measures");
    const testing::KnownMeasure known;
    const std::shared_ptr<const TextLayout> inKnown = keptLayoutOf(field, font, wrapped, known);
    const std::shared_ptr<const TextMeasure> even = evenTextMeasure();
    const std::shared_ptr<const TextLayout> inEven = keptLayoutOf(field, font, wrapped, *even);
    EXPECT_NE(inEven, inKnown);
    expectSameLayout(field.text(), *inEven, TextLayout(field.text(), font, wrapped, *evenTextMeasure()));
}

// Each part of the font and the options that changes where a text's lines go is a layout of
// its own; the colour, which only paints, is not.
TEST(KeptLayouts, EachFontAndOptionsIsALayoutOfItsOwn) {
    struct Case {
        const char* name;
        Font font;
        LayoutOptions options;
        bool sameLayout;
    };
    const std::vector<Case> cases{
        {"another family", {"Other", 8, Black, false}, wrapped, false},
        {"another size", {"Known", 9, Black, false}, wrapped, false},
        {"bold", {"Known", 8, Black, true}, wrapped, false},
        {"another width", font, {41, TextWrap::words, TextAlignment::left}, false},
        {"no wrapping", font, {40, TextWrap::none, TextAlignment::left}, false},
        {"centred", font, {40, TextWrap::words, TextAlignment::center}, false},
        {"another colour", {"Known", 8, White, false}, wrapped, true},
    };
    const testing::KnownMeasure measure;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const auto made = makeObjectOf<FieldObject>("notes");
        FieldObject& field = *made;
        field.assignText("words that wrap in the field");
        const std::shared_ptr<const TextLayout> first = keptLayoutOf(field, font, wrapped, measure);
        const std::shared_ptr<const TextLayout> other = keptLayoutOf(field, each.font, each.options, measure);
        EXPECT_EQ(other == first, each.sameLayout);
        EXPECT_EQ(keptLayoutOf(field, font, wrapped, measure), first) << "the first still kept";
        expectSameLayout(field.text(), *other, TextLayout(field.text(), each.font, each.options, testing::KnownMeasure()));
    }
}

// The known measure, counting the characters it measures.
class CountingMeasure final : public TextMeasure {
public:
    double advance(const Font& font, std::string_view text) const override {
        measured += text.size();
        return known_.advance(font, text);
    }
    FontMetrics metrics(const Font& font) const override { return known_.metrics(font); }
    mutable std::size_t measured = 0;

private:
    testing::KnownMeasure known_;
};

// A note typed into after another note was shown in the same field: its layout is made from
// the layout of its own text before the letter, so that of its one long paragraph only the
// lines at the letter are measured again, not from the other note's, which shares nothing
// with it.
TEST(KeptLayouts, ANoteEditedAfterAnotherIsLaidOutFromItsOwnText) {
    std::string first;
    for (int word = 0; word < 60; ++word) first += "word" + std::to_string(word) + " ";
    const std::string second = "another note of a few words";
    const auto made = makeObjectOf<FieldObject>("notes");
    FieldObject& field = *made;
    const CountingMeasure measure;
    for (const std::string& text : {first, second}) {
        field.assignText(text);
        keptLayoutOf(field, font, wrapped, measure);
    }
    field.assignText(first);
    for (const bool within : {false, true}) {
        SCOPED_TRACE(within ? "asked within lines" : "asked for");
        field.assignText(field.text() + "y");
        measure.measured = 0;
        const std::shared_ptr<const TextLayout> layout = within ? keptLayoutWithin(field, font, wrapped, measure, 1000)
                                                                : keptLayoutOf(field, font, wrapped, measure);
        ASSERT_NE(layout, nullptr);
        EXPECT_LT(measure.measured, first.size() / 4);
        expectSameLayout(field.text(), *layout, TextLayout(field.text(), font, wrapped, testing::KnownMeasure()));
        // The other note is shown between the two letters, as a note switched to and back.
        const std::string typed = field.text();
        field.assignText(second);
        keptLayoutOf(field, font, wrapped, measure);
        field.assignText(typed);
    }
}

}  // namespace
}  // namespace host
