// The paragraphs a measure keeps laid out: a text laid out again after an edit measures only
// the paragraph the edit changed, and lays out exactly as a text laid out afresh.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_fields/KnownMeasure.h"
#include "host/runtime/TextLayout.h"

namespace host {
namespace {

// The known advances, counting the paragraphs it measures.
class CountingMeasure final : public TextMeasure {
public:
    double advance(const Font& font, std::string_view text) const override { return known_.advance(font, text); }
    FontMetrics metrics(const Font& font) const override { return known_.metrics(font); }
    std::vector<double> characterAdvances(const Font& font, std::string_view paragraph,
                                          std::span<const std::size_t> starts) const override {
        measured.emplace_back(paragraph);
        return TextMeasure::characterAdvances(font, paragraph, starts);
    }
    mutable std::vector<std::string> measured;

private:
    testing::KnownMeasure known_;
};

const Font font{"Known", 8, Black, false};
const LayoutOptions wrapped{40, TextWrap::words, TextAlignment::left};

void expectSameLayout(const TextLayout& kept, const TextLayout& fresh) {
    ASSERT_EQ(kept.lineCount(), fresh.lineCount());
    for (std::size_t line = 0; line < kept.lineCount(); ++line) {
        const TextLayout::Line& a = kept.lines()[line];
        const TextLayout::Line& b = fresh.lines()[line];
        EXPECT_EQ(a.begin, b.begin) << line;
        EXPECT_EQ(a.end, b.end) << line;
        EXPECT_EQ(a.next, b.next) << line;
        EXPECT_EQ(a.wrapped, b.wrapped) << line;
        EXPECT_DOUBLE_EQ(a.left, b.left) << line;
        const std::vector<TextLayout::Stop> stopsA = kept.stops(line);
        const std::vector<TextLayout::Stop> stopsB = fresh.stops(line);
        ASSERT_EQ(stopsA.size(), stopsB.size()) << line;
        for (std::size_t stop = 0; stop < stopsA.size(); ++stop) {
            EXPECT_EQ(stopsA[stop].position, stopsB[stop].position) << line << " " << stop;
            EXPECT_DOUBLE_EQ(stopsA[stop].x, stopsB[stop].x) << line << " " << stop;
        }
    }
}

TEST(ParagraphLayouts, AnEditLaysOutAgainOnlyTheParagraphItChanged) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        std::vector<std::string> measuredAgain;
    };
    const std::vector<Case> cases{
        {"a letter typed in the middle paragraph", "one two three\rfour five\rsix", "one two three\rfour fXive\rsix",
         {"four fXive"}},
        {"a line broken in two", "one two three\rfour five\rsix", "one two three\rfour\r five\rsix", {"four", " five"}},
        {"two paragraphs joined", "one\rtwo\rthree", "onetwo\rthree", {"onetwo"}},
        {"a line break of two characters", "one\r\ntwo", "one\r\ntwo!", {"two!"}},
        {"nothing changed", "one\rtwo", "one\rtwo", {}},
    };
    for (const Case& edit : cases) {
        SCOPED_TRACE(edit.name);
        const CountingMeasure measure;
        const TextLayout first(edit.before, font, wrapped, measure);
        measure.measured.clear();
        const TextLayout again(edit.after, font, wrapped, measure);
        EXPECT_EQ(measure.measured, edit.measuredAgain);
        const CountingMeasure fresh;
        expectSameLayout(again, TextLayout(edit.after, font, wrapped, fresh));
    }
}

TEST(ParagraphLayouts, AParagraphIsKeptForEachWidthAndFontItIsLaidOutIn) {
    const CountingMeasure measure;
    const std::string text = "some words that wrap";
    const TextLayout narrow(text, font, wrapped, measure);
    const TextLayout wide(text, font, {400, TextWrap::words, TextAlignment::left}, measure);
    EXPECT_EQ(measure.measured.size(), 2u);
    EXPECT_GT(narrow.lineCount(), wide.lineCount());
    const Font bold{"Known", 8, Black, true};
    const TextLayout inBold(text, bold, wrapped, measure);
    EXPECT_EQ(measure.measured.size(), 3u);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

TEST(SharedLayout, TheSameTextInTheSameFontAndOptionsIsLaidOutOnce) {
    const CountingMeasure measure;
    const auto first = sharedLayout("one\rtwo", font, wrapped, measure);
    EXPECT_EQ(sharedLayout("one\rtwo", font, wrapped, measure), first);
    EXPECT_EQ(measure.measured.size(), 2u);
    // Another text, another width: laid out anew, and each as a fresh layout would be.
    const auto edited = sharedLayout("one\rtwo!", font, wrapped, measure);
    EXPECT_NE(edited, first);
    const CountingMeasure fresh;
    expectSameLayout(*edited, TextLayout("one\rtwo!", font, wrapped, fresh));
    const LayoutOptions wider{80, TextWrap::words, TextAlignment::left};
    EXPECT_NE(sharedLayout("one\rtwo", font, wider, measure), first);
    EXPECT_EQ(sharedLayout("one\rtwo", font, wrapped, measure), first) << "still kept";
}

}  // namespace
}  // namespace host
