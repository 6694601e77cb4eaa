// The text of fields as drawn with the fonts: advances that grow in proportion to the scale,
// so that one layout holds at scale 1 and 2; the cursor, the selection and the scroll bar
// where the host's layout puts them; a long note wrapped inside its field.

#include <gtest/gtest.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "host/render/CairoTextMeasure.h"
#include "host/render/FormRenderer.h"
#include "host/render/Palette.h"
#include "host/render/TextBlock.h"
#include "host/runtime/objects/TextView.h"
#include "host/runtime/text/UnicodeText.h"
#include "render/PixelChecks.h"

namespace host::render {
namespace {

using testing::countPixels;
using testing::FormInCode;
using testing::isDark;

// Checks the text of fields in two ways: the measuring alone, against what cairo reports, and
// drawn frames, against positions taken from a TextView over the same field. The drawn tests put
// one focused memo on a form, set its cursor and marker, then build the view and render. The view
// answers in form pixels, so each position is multiplied by the scale before frame pixels are read
// there. A view and a renderer that disagree about the layout therefore fail at scale 1, at scale
// 2 or at both.
constexpr std::uint32_t opaque = 0xFF000000u;
const Font noteFont{"Liberation Sans", 8, Black, false};

TEST(CairoTextMeasureTest, AdvancesGrowInProportionToTheScaleAndAddUpByCharacter) {
    const CairoTextMeasure measure;
    for (const char* text : {"Every look of a button is", "MMMMiiii", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "AVATAR fi"}) {
        // The glyphs drawn at scale 2 stand where the layout made at scale 1 puts them, doubled.
        // (Its units are form pixels; Cairo's matrix doubles them as it draws.)
        PangoLayout* atTwice = measure.lineLayout(noteFont, 2, text, false);
        PangoRectangle logical;
        pango_layout_get_extents(atTwice, nullptr, &logical);
        EXPECT_NEAR(2.0 * logical.width / PANGO_SCALE, 2 * measure.advance(noteFont, text), 1e-6) << text;
        g_object_unref(atTwice);
        // No kerning, no ligature: a text is as wide as its characters.
        double characters = 0;
        const std::vector<std::size_t> starts = characterStarts(text);
        for (std::size_t index = 0; index + 1 < starts.size(); ++index)
            characters += measure.advance(noteFont, std::string_view(text).substr(starts[index], starts[index + 1] - starts[index]));
        EXPECT_NEAR(measure.advance(noteFont, text), characters, 1e-9) << text;
    }
    EXPECT_GT(measure.metrics(noteFont).pitch, measure.metrics(noteFont).ascent);
}

class FieldTextTest : public ::testing::TestWithParam<int> {
protected:
    int scale() const { return GetParam(); }

    // A memo of 1500 x 600 twips (100 x 40 pixels) with the focus.
    Object& memo(FormInCode& code, const std::string& text) {
        FieldObject& field = code.add<FieldObject>({150, 150, 1500, 600});
        field.setFont(noteFont);
        field.setMemo(true);
        field.setEditing(true);
        field.assignText(text);
        code.form().setFocus(&field);
        return field;
    }
};

INSTANTIATE_TEST_SUITE_P(AtEachScale, FieldTextTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Scale" + std::to_string(info.param); });

TEST_P(FieldTextTest, TheCursorStandsWhereTheLayoutPutsIt) {
    FormInCode code(3000, 1200);
    Object& field = memo(code, "ab  cd");
    field.placeCursorAndMarker(3);  // between the two blanks: nothing drawn beside it
    const CairoTextMeasure measure;
    const TextView view(field, measure);
    const Frame frame = renderForm(code.form(), scale());
    const int x = static_cast<int>(std::round(view.caretX({3, false}) * scale()));
    const int top = static_cast<int>(view.lineTop(0)) * scale();
    const int pitch = view.layout().pitch() * scale();
    for (int y = top; y < top + pitch; ++y) EXPECT_EQ(frame.pixel(x, y), opaque | palette::textCursor) << y;
    EXPECT_EQ(frame.pixel(x + scale(), top + pitch / 2), opaque | palette::editBackground) << "a pixel wide";
}

TEST_P(FieldTextTest, TheSelectionCoversItsCharactersInTheSelectionColours) {
    FormInCode code(3000, 1200);
    Object& field = memo(code, "one two three");
    field.setMarkerPosition(4);
    field.setCursorPosition(7);  // "two"
    const CairoTextMeasure measure;
    const TextView view(field, measure);
    const Frame frame = renderForm(code.form(), scale());
    const int left = static_cast<int>(std::ceil(view.caretX({4, false}) * scale()));
    const int right = static_cast<int>(std::floor(view.caretX({7, false}) * scale()));
    const int top = static_cast<int>(view.lineTop(0)) * scale();
    const PixelRect selected{left, top, right - left, view.layout().pitch() * scale()};
    auto isSelectionGround = [](std::uint32_t pixel) { return pixel == (opaque | palette::selectionBackground); };
    auto isLight = [](std::uint32_t pixel) { return (pixel & 0xFF) > 0xC0 && ((pixel >> 16) & 0xFF) > 0xC0; };
    EXPECT_GT(countPixels(frame, selected, isSelectionGround), selected.width * selected.height / 2);
    EXPECT_GT(countPixels(frame, selected, isLight), 0) << "the selected letters in the selection's text colour";
    const PixelRect before{view.box().x * scale(), top, left - view.box().x * scale() - scale(), selected.height};
    EXPECT_EQ(countPixels(frame, before, isSelectionGround), 0);
}

TEST_P(FieldTextTest, ALongNoteWrapsInsideTheFieldAndShowsItsScrollBar) {
    FormInCode code(3000, 1200);
    std::string words;
    for (int word = 0; word < 40; ++word) words += "word ";
    Object& field = memo(code, words);
    const CairoTextMeasure measure;
    const TextView view(field, measure);
    // Stops the test here if there is no bar, since the lines below dereference it.
    ASSERT_TRUE(view.scrollBar());
    const Frame frame = renderForm(code.form(), scale());
    const PixelRect box = view.box().scaledBy(scale());
    // The text is inside its box, beside the scroll bar; the bar's arrows are drawn dark.
    const PixelRect fieldPixels = framePixels(field.pageRect(), scale());
    // The strip between the right side of the text box and the left side of the bar; a line
    // wrapped too late would run into it.
    const PixelRect beyond{box.right(), box.y, view.scrollBar()->bar.x * scale() - box.right(), box.height};
    EXPECT_EQ(countPixels(frame, beyond, isDark), 0);
    EXPECT_GT(countPixels(frame, view.scrollBar()->upArrow.scaledBy(scale()), isDark), 0);
    EXPECT_GT(countPixels(frame, {box.x, box.y, box.width, box.height}, isDark), 0);
    EXPECT_LE(box.right(), fieldPixels.right());
}

// A composition shows in the field's font at the cursor, underlined in the text's colour, the
// rest of the line moved on and the cursor inside it; dropped, it leaves not a pixel behind.
TEST_P(FieldTextTest, ACompositionShowsUnderlinedAtTheCursorAndLeavesNoTraceWhenDropped) {
    FormInCode code(3000, 1200);
    Object& field = memo(code, "ab  cd");
    field.placeCursorAndMarker(3);  // between the two blanks
    const Frame before = renderForm(code.form(), scale());
    code.form().setPreEdit("xyz", 2);
    const CairoTextMeasure measure;
    const TextView view = TextView::asShown(field, measure);
    const Frame composing = renderForm(code.form(), scale());

    const int top = static_cast<int>(view.lineTop(0)) * scale();
    const int underline = static_cast<int>(std::round(top + view.layout().ascent() * scale())) + scale();
    const int left = static_cast<int>(std::ceil(view.caretX({3, false}) * scale()));
    const int right = static_cast<int>(std::floor(view.caretX({6, false}) * scale()));
    ASSERT_GT(right - left, 4 * scale());
    const PixelRect underlineRow{left, underline, right - left, scale()};
    EXPECT_EQ(countPixels(composing, underlineRow, isDark), underlineRow.width * underlineRow.height)
        << "underlined all along";
    // Before, the cursor's column alone crossed that row.
    const PixelRect pastTheCursor{left + scale(), underline, right - left - scale(), scale()};
    EXPECT_EQ(countPixels(before, pastTheCursor, isDark), 0) << "the row below the baseline was blank";
    const PixelRect composed{left, top, right - left, underline - top};
    EXPECT_GT(countPixels(composing, composed, isDark), 0) << "the composed letters";
    // "cd" moved on past the composition: its letters stand right of it, where a blank was.
    const int cdLeft = static_cast<int>(std::ceil(view.caretX({7, false}) * scale()));
    const int cdRight = static_cast<int>(std::floor(view.caretX({9, false}) * scale()));
    const PixelRect movedOn{cdLeft, top, cdRight - cdLeft, underline - top};
    EXPECT_GT(countPixels(composing, movedOn, isDark), 0);
    // The cursor stands after "xy", where the input method has it.
    const int cursorX = static_cast<int>(std::round(view.caretX({5, false}) * scale()));
    EXPECT_EQ(composing.pixel(cursorX, top + scale()), opaque | palette::textCursor);

    code.form().dropPreEdit();
    const Frame after = renderForm(code.form(), scale());
    EXPECT_EQ(testing::countDifferences(before, after, before.bounds()), 0) << "the field as it was";
    EXPECT_EQ(field.text(), "ab  cd");
}

}  // namespace
}  // namespace host::render
