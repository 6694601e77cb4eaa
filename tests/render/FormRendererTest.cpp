// Drawing of each class of object, on small forms built in code.

#include <gtest/gtest.h>

#include <cairo.h>

#include "host/render/FormRenderer.h"
#include "host/render/Palette.h"
#include "host/render/TextBlock.h"
#include "render/PixelChecks.h"

namespace host::render {
namespace {

using testing::countDifferences;
using testing::countPixels;
using testing::FormInCode;
using testing::framePixelsOf;
using testing::isDark;

// Frame pixels carry alpha in their top byte while the palette's colours leave it clear, so an
// expected colour needs these bits before it can equal a pixel.
constexpr std::uint32_t opaque = 0xFF000000u;

std::uint32_t opaqueColor(Color color) { return opaque | color; }

// The parameter is the number of frame pixels per form pixel, and a form pixel is 15 twips. at()
// takes positions in form pixels, so one set of numbers serves both scales: form pixel 10 is read
// at frame pixel 10 at scale 1 and at 10 * 2 + 1 = 21 at scale 2.
class FormRendererTest : public ::testing::TestWithParam<int> {
protected:
    int scale() const { return GetParam(); }
    // The frame pixel at the middle of form pixel (x, y).
    std::uint32_t at(const Frame& frame, int x, int y) const { return frame.pixel(x * scale() + scale() / 2, y * scale() + scale() / 2); }
};

INSTANTIATE_TEST_SUITE_P(AtEachScale, FormRendererTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Scale" + std::to_string(info.param); });

TEST_P(FormRendererTest, FrameHasThePageSizeAndThePageIsLightGrey) {
    FormInCode code(1500, 757);  // 757 twips round to 50 pixels
    Frame frame = renderForm(code.form(), scale());
    ASSERT_EQ(frame.width, 100 * scale());
    // The height is rounded before it is scaled: 757 / 15 is 50.47, so 50, then 100 at scale 2.
    // Scaling first would give 100.9 and a frame one pixel taller.
    ASSERT_EQ(frame.height, 50 * scale());
    EXPECT_EQ(countPixels(frame, frame.bounds(), [](std::uint32_t pixel) { return pixel != opaqueColor(palette::pageBackground); }), 0);
}

TEST_P(FormRendererTest, BoxesDrawTheirFillAndFrame) {
    struct Case {
        bool frame;
        std::optional<Color> fill;
        std::uint32_t edge;
        std::uint32_t inside;
    };
    // All four pairings of frame and fill. Without a frame the fill must reach the outermost
    // pixel, and without either the page shows through everywhere.
    const Case cases[] = {
        {true, Red, opaqueColor(palette::boxFrame), opaqueColor(Red)},
        {false, Red, opaqueColor(Red), opaqueColor(Red)},
        {true, std::nullopt, opaqueColor(palette::boxFrame), opaqueColor(palette::pageBackground)},
        {false, std::nullopt, opaqueColor(palette::pageBackground), opaqueColor(palette::pageBackground)},
    };
    for (const Case& sample : cases) {
        FormInCode code(900, 600);
        BoxObject& box = code.add<BoxObject>({150, 150, 600, 300});  // pixels 10..49 x 10..29
        box.setBox({sample.frame, sample.fill});
        Frame frame = renderForm(code.form(), scale());
        SCOPED_TRACE(::testing::Message() << "frame " << sample.frame << " fill " << sample.fill.has_value());
        // At scale 2 this reads frame pixel 21, the inner one of the two that make up form pixel
        // 10, so the frame line has to be a whole form pixel thick, not a single frame pixel.
        EXPECT_EQ(at(frame, 10, 20), sample.edge);
        EXPECT_EQ(at(frame, 49, 29), sample.edge);
        EXPECT_EQ(at(frame, 30, 20), sample.inside);
        // These pixels lie directly beside the box: 150 / 15 = 10 is its first column and 10 + 40
        // - 1 = 49 its last, so 9 and 50 already belong to the page.
        EXPECT_EQ(at(frame, 9, 20), opaqueColor(palette::pageBackground));
        EXPECT_EQ(at(frame, 50, 30), opaqueColor(palette::pageBackground));
    }
}

TEST_P(FormRendererTest, BitmapsShowTheirPicturePixelForPixelFromTheirScroll) {
    // The first two scrolls keep the 10 x 5 window on the 20 x 10 picture. The last shows columns
    // 12 to 21 and rows 7 to 11, so two columns and two rows fall past the picture's end.
    const Point scrolls[] = {{0, 0}, {3, 2}, {12, 7}};
    for (Point scroll : scrolls) {
        FormInCode code(900, 600);
        BitmapObject& bitmap = code.add<BitmapObject>({75, 75, 150, 75});  // 10 x 5 pixels at (5, 5)
        bitmap.setPicture(testing::numberedPicture(20, 10));
        bitmap.setScroll(scroll);
        Frame frame = renderForm(code.form(), scale());
        SCOPED_TRACE(::testing::Message() << "scroll " << scroll.x() << "," << scroll.y());
        auto pictureWidth = bitmap.picture().width();
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 10; ++x) {
                int pictureX = scroll.x() + x;
                int pictureY = scroll.y() + y;
                // This also guards the index below. At scroll 12 and x 8 the column is 20, which
                // in the row-by-row array would be the first pixel of the next row, not a missing
                // one.
                bool onPicture = pictureX < 20 && pictureY < 10;
                std::uint32_t expected = onPicture ? bitmap.picture().pixels()[pictureY * pictureWidth + pictureX]
                                                   : opaqueColor(palette::pageBackground);
                // Every frame pixel of the form pixel takes the picture pixel: nearest neighbour.
                for (int dy = 0; dy < scale(); ++dy)
                    for (int dx = 0; dx < scale(); ++dx)
                        ASSERT_EQ(frame.pixel((5 + x) * scale() + dx, (5 + y) * scale() + dy), expected)
                            << "at " << x << "," << y;
            }
        }
        EXPECT_EQ(at(frame, 15, 5), opaqueColor(palette::pageBackground));  // right of the bitmap
        EXPECT_EQ(at(frame, 5, 10), opaqueColor(palette::pageBackground));  // below it
    }
}

TEST_P(FormRendererTest, ChildrenAreClippedToTheirParentsAndDrawnInChildOrder) {
    FormInCode code(900, 900);
    BoxObject& outer = code.add<BoxObject>({150, 150, 300, 300});  // pixels 10..29
    // A child's rectangle counts from its parent's corner: 150 + 75 twips is pixel 15. Unclipped,
    // its 40 pixels would reach 54, still inside the 60 pixel page, so a missing clip would show.
    BoxObject& first = code.add<BoxObject>(outer, {75, 75, 600, 600});  // from 15, past the outer box
    first.setBox({false, Red});
    BoxObject& second = code.add<BoxObject>(outer, {150, 150, 600, 600});  // from 20
    second.setBox({false, DarkBlue});
    Frame frame = renderForm(code.form(), scale());
    // Only the first child covers this pixel, as the second starts at 20. At (25, 25) both do,
    // which is what makes the drawing order visible.
    EXPECT_EQ(at(frame, 16, 16), opaqueColor(Red));
    EXPECT_EQ(at(frame, 25, 25), opaqueColor(DarkBlue));  // the later child lies on top
    EXPECT_EQ(at(frame, 29, 29), opaqueColor(DarkBlue));
    EXPECT_EQ(at(frame, 30, 25), opaqueColor(palette::pageBackground));  // outside the parent
    EXPECT_EQ(at(frame, 25, 30), opaqueColor(palette::pageBackground));
}

TEST_P(FormRendererTest, TextsStayInsideTheirRectangleInTheColoursOfTheirRuns) {
    // The page is 200 pixels wide and the text's rectangle ends at 70, which leaves room for an
    // overflow to be seen rather than cut by the frame.
    FormInCode code(3000, 600);
    Object& text = code.add(ObjectClass::text, {150, 150, 900, 240});  // 60 x 16 pixels at (10, 10)
    text.setFont(Font{"DejaVu Sans", 8, Black, false});
    text.assignText("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");  // much longer than its rectangle
    text.colorRange(0, 3, Red);
    Frame frame = renderForm(code.form(), scale());
    PixelRect rect = framePixelsOf(text, scale());
    PixelRect everything = frame.bounds();
    auto notPage = [](std::uint32_t pixel) { return pixel != opaqueColor(palette::pageBackground); };
    int drawn = countPixels(frame, rect, notPage);
    // Without this floor the next check would also pass for a text that is not drawn at all. At
    // scale 1 it asks for more than 60 * 16 / 10 = 96 pixels.
    EXPECT_GT(drawn, rect.width * rect.height / 10);
    // Equal counts for the rectangle and the whole frame mean that nothing was drawn anywhere
    // else.
    EXPECT_EQ(countPixels(frame, everything, notPage), drawn) << "text outside its rectangle";
    PixelRect firstLetters{rect.x, rect.y, 8 * scale(), rect.height};
    EXPECT_GT(countPixels(frame, firstLetters, testing::isReddish), 0);
    PixelRect lastLetters{rect.right() - 20 * scale(), rect.y, 20 * scale(), rect.height};
    EXPECT_EQ(countPixels(frame, lastLetters, testing::isReddish), 0);
    EXPECT_GT(countPixels(frame, lastLetters, isDark), 0);
}

TEST_P(FormRendererTest, TextsWrapTheirWordsOnlyWhereTheirFrameHoldsMoreThanOneLine) {
    struct Case {
        std::int32_t height;  // twips
        bool wraps;
    };
    // 495 twips are 33 pixels, room for two lines of about 13, while 195 twips are 13 pixels and
    // hold just one. The width of 74 pixels is too narrow for the whole caption in both cases.
    const Case cases[] = {{495, true}, {195, false}};
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.height);
        FormInCode code(3000, 900);
        Object& caption = code.add(ObjectClass::text, {150, 150, 1110, sample.height});
        caption.setFont(Font{"DejaVu Sans", 8, Black, false});
        caption.assignText("click on the camera");
        Frame frame = renderForm(code.form(), scale());
        PixelRect rect = framePixelsOf(caption, scale());
        PixelRect firstLine{rect.x, rect.y, rect.width, 13 * scale()};
        // For the 33 pixel frame this is the 19 pixels under the first line. For the 13 pixel one
        // its height is negative, so there the strip at the right end is what tells an unwrapped
        // line from a wrapped one.
        PixelRect below{rect.x, rect.y + 14 * scale(), rect.width, rect.height - 14 * scale()};
        // A wrapped first line breaks at a word and stops short of these last 4 pixels, while an
        // unwrapped one runs through them.
        PixelRect rightEnd{rect.right() - 4 * scale(), rect.y, 4 * scale(), 13 * scale()};
        EXPECT_GT(countPixels(frame, firstLine, isDark), 0);
        EXPECT_EQ(countPixels(frame, below, isDark) > 0, sample.wraps) << "a second line";
        // Unwrapped, the line runs on to the frame's edge and is cut there.
        EXPECT_EQ(countPixels(frame, rightEnd, isDark) > 0, !sample.wraps);
    }
}

TEST(FormRenderer, TextsAreDrawnAtTheFramesResolution) {
    // At scale 2 a glyph is drawn anew, not its scale 1 picture doubled: some 2 x 2 block of
    // a letter holds pixels of different shades.
    FormInCode code(1500, 600);
    Object& text = code.add(ObjectClass::text, {150, 150, 900, 240});
    text.setFont(Font{"DejaVu Sans", 8, Black, false});
    text.assignText("Sharp text");
    Frame frame = renderForm(code.form(), 2);
    PixelRect rect = framePixelsOf(text, 2);
    // The rectangle starts at frame pixel 20, an even number, so steps of 2 keep each block on
    // exactly one form pixel. In a doubled picture the four pixels of such a block would be equal
    // and the count would stay 0.
    int blocksWithDetail = 0;
    for (int y = rect.y; y + 1 < rect.bottom(); y += 2)
        for (int x = rect.x; x + 1 < rect.right(); x += 2)
            if (frame.pixel(x, y) != frame.pixel(x + 1, y + 1) || frame.pixel(x + 1, y) != frame.pixel(x, y + 1))
                ++blocksWithDetail;
    EXPECT_GT(blocksWithDetail, 20);
}

TEST_P(FormRendererTest, SelectionAndCursorShowOnlyWhileTheTextHasTheFocus) {
    FormInCode code(1500, 600);
    Object& text = code.add(ObjectClass::text, {150, 150, 900, 240});
    text.setFont(Font{"DejaVu Sans", 8, Black, false});
    text.assignText("marked day");
    text.setCursorPosition(0);
    // With the cursor at 0 and the marker at 6 the selection is the word "marked". It is set
    // before the first rendering, so focus is all that differs between the two frames.
    text.setMarkerPosition(6);
    auto isSelection = [](std::uint32_t pixel) { return pixel == opaqueColor(palette::selectionBackground); };
    PixelRect rect = framePixelsOf(text, scale());

    Frame unfocused = renderForm(code.form(), scale());
    EXPECT_EQ(countPixels(unfocused, rect, isSelection), 0);

    code.form().setFocus(&text);
    Frame focused = renderForm(code.form(), scale());
    // The colour must match exactly, so blended glyph edges do not count. The threshold is an area
    // and therefore grows with the square of the scale.
    EXPECT_GT(countPixels(focused, rect, isSelection), 20 * scale() * scale());
}

TEST_P(FormRendererTest, FieldsShowLabelSunkenEditRegionValueAndTheirCursorWhenFocused) {
    FormInCode code(3000, 900);
    FieldObject& field = code.add<FieldObject>({150, 150, 1500, 430});
    field.setFont(Font{"DejaVu Sans", 8, Black, false});
    field.setLabel("dec");
    field.setLabelRect({90, 80, 315, 240});
    field.setEditRect({480, 80, 930, 270});
    field.assignText("255");
    // Cursor and marker at the same place leave nothing selected, so what changes in the value
    // once the field has the focus is the cursor alone.
    field.placeCursorAndMarker(0);
    PixelRect fieldRect = framePixelsOf(field, scale());
    // Label and edit rectangles are set relative to the field, so the field's own 150 twips are
    // added to find them on the page.
    PixelRect label = framePixels({150 + 90, 150 + 80, 315, 240}, scale());
    PixelRect region = framePixels({150 + 480, 150 + 80, 930, 270}, scale());

    Frame frame = renderForm(code.form(), scale());
    EXPECT_GT(countPixels(frame, label, isDark), 0) << "the label";
    EXPECT_EQ(frame.pixel(region.x, region.y), opaqueColor(palette::shadowEdge)) << "sunken: shaded top left";
    EXPECT_EQ(frame.pixel(region.right() - 1, region.bottom() - 1), opaqueColor(palette::lightEdge));
    // Set in by 3 pixels so that the dark lines of the sunken edge are not taken for the value's
    // ink. The value stands at the left, hence half the width.
    PixelRect valueArea{region.x + 3 * scale(), region.y + 3 * scale(), region.width / 2, region.height - 6 * scale()};
    EXPECT_GT(countPixels(frame, valueArea, isDark), 0) << "the value";
    EXPECT_EQ(frame.pixel(region.right() - 4 * scale(), region.y + region.height / 2), opaqueColor(palette::editBackground));
    // The strip between the field's left edge and its label, 90 twips or 6 pixels wide, stays free
    // of dark pixels: no frame round the field and no label spilling left.
    EXPECT_EQ(countPixels(frame, {fieldRect.x, fieldRect.y, label.x - fieldRect.x, fieldRect.height}, isDark), 0);

    code.form().setFocus(&field);
    Frame focused = renderForm(code.form(), scale());
    // The cursor stands before the first character: a dark column at the left of the value.
    EXPECT_GT(countDifferences(frame, focused, valueArea), 4 * scale());
    EXPECT_EQ(countDifferences(frame, focused, label), 0);
}

TEST_P(FormRendererTest, TableFramesShowARowCopyPerRowAndHighlightTheCurrentRow) {
    FormInCode code(3000, 1500);
    TableFrameObject& list = code.add<TableFrameObject>({150, 150, 2400, 1200});
    // The record is the template of a row, and its height of 210 twips is the distance from one
    // row copy to the next. rowArea below relies on the same number.
    Object& record = code.add(list, ObjectClass::record, {0, 75, 2300, 210});
    FieldObject& cell = code.add<FieldObject>(record, {105, 0, 2000, 195});
    cell.setFont(Font{"DejaVu Sans", 8, Black, false});
    // The binding names the column this cell takes its value from, so it has to match the name
    // given to setColumns.
    cell.tableState.binding.fieldName = "Name";
    list.setColumns({"Name"});
    // The size is read before the row is appended, so the rows get the numbers 1, 2 and 3, whereas
    // setCurrentRow and setTopRow count from 0.
    for (const char* name : {"ALPHA.FSL", "BETA.FSL", "GAMMA.FSL"})
        list.appendRow({static_cast<std::int64_t>(list.tableFrame().rows.size() + 1), {Value(name)}});
    list.setCurrentRow(1);
    cell.assignText("BETA.FSL");  // the row template shows the current row
    auto rowArea = [&](int row) { return framePixels({150 + 105, 150 + 75 + 210 * row, 2000, 195}, scale()); };
    auto isSelection = [](std::uint32_t pixel) { return pixel == opaqueColor(palette::selectionBackground); };

    Frame unfocused = renderForm(code.form(), scale());
    for (int row : {0, 1, 2}) EXPECT_GT(countPixels(unfocused, rowArea(row), isDark), 0) << "row " << row;
    // A fourth copy would end at 150 + 75 + 630 + 195 = 1050 twips, well above the list's bottom
    // at 1350. It is absent because there are three rows of data, not because it was clipped.
    EXPECT_EQ(countPixels(unfocused, rowArea(3), isDark), 0) << "no fourth row";
    // Right of the names, where no text stands.
    auto besideText = [&](const Frame& frame, int row) {
        PixelRect area = rowArea(row);
        return frame.pixel(area.right() - 2 * scale(), area.y + area.height / 2);
    };
    // Without the focus the current row still stands out, but in the inactive colour. The
    // selection colour takes its place once the list has the focus.
    EXPECT_EQ(besideText(unfocused, 1), opaqueColor(palette::inactiveRowBackground));
    EXPECT_EQ(besideText(unfocused, 0), opaqueColor(palette::editBackground));

    code.form().setFocus(&list);
    Frame focused = renderForm(code.form(), scale());
    EXPECT_GT(countPixels(focused, rowArea(1), isSelection), 0);
    EXPECT_EQ(countPixels(focused, rowArea(0), isSelection), 0);
    EXPECT_EQ(countPixels(focused, rowArea(2), isSelection), 0);
    EXPECT_EQ(countPixels(focused, rowArea(1), isDark), 0) << "the current row's text is light on the selection colour";

    // The current row stays at index 1, so its highlight moves up to the first copy. The third
    // copy would need row index 3, which does not exist, and stays empty.
    list.setTopRow(1);  // scrolled by one row: the first copy shows the second row
    Frame scrolled = renderForm(code.form(), scale());
    EXPECT_GT(countPixels(scrolled, rowArea(0), isSelection), 0);
    EXPECT_EQ(countPixels(scrolled, rowArea(2), isDark), 0);
}

TEST_P(FormRendererTest, LinesRunFromStartToEndInTheirColour) {
    FormInCode code(900, 900);
    BoxObject& face = code.add<BoxObject>({150, 150, 600, 600});  // pixels 10..49
    // The line's own rectangle is empty, so it must be clipped to its parent and not to itself.
    // Its points also count from the parent: 75 / 15 + 10 = 15.
    LineObject& hand = code.add<LineObject>(face, {0, 0, 0, 0});
    hand.setLine({{75, 300}, {450, 300}, Red});  // from (15, 30) to (40, 30) on the page
    Frame frame = renderForm(code.form(), scale());
    // The end pixels 15 and 40 are left out, so the test does not depend on how the line's ends
    // are capped.
    for (int x = 16; x < 40; ++x) EXPECT_EQ(at(frame, x, 30), opaqueColor(Red)) << x;
    EXPECT_EQ(at(frame, 30, 28), opaqueColor(palette::pageBackground));
    // Pixel 45 is still inside the face, which reaches to 49, so the page colour here shows that
    // the line ends at 40 rather than being cut by its parent.
    EXPECT_EQ(at(frame, 45, 30), opaqueColor(palette::pageBackground));
}

TEST_P(FormRendererTest, ButtonsAreRaisedAndSinkWhileHeldDownUnderThePointer) {
    FormInCode code(1500, 900);
    Object& button = code.add(ObjectClass::button, {150, 150, 900, 450});  // pixels 10..69 x 10..39
    Frame raised = renderForm(code.form(), scale());
    EXPECT_EQ(at(raised, 10, 10), opaqueColor(palette::lightEdge));
    EXPECT_EQ(at(raised, 69, 39), opaqueColor(palette::darkEdge));
    EXPECT_EQ(at(raised, 40, 25), opaqueColor(palette::buttonFace));

    // A reference to the form's own state, so the changes below reach the next rendering. The
    // button sinks when the left button is down, the capture is the button and the button is in
    // the chain under the pointer.
    PointerState& pointer = code.form().pointer();
    auto held = button.shared_from_this();
    pointer.leftDown = true;
    pointer.leftCapture = held;
    pointer.chain = {held};
    Frame pressed = renderForm(code.form(), scale());
    EXPECT_EQ(at(pressed, 10, 10), opaqueColor(palette::shadowEdge));

    // Only the chain is emptied. leftDown and the capture stay set, so a held button alone does
    // not keep it sunken.
    pointer.chain.clear();  // dragged off the button: it springs back
    Frame draggedOff = renderForm(code.form(), scale());
    EXPECT_EQ(countDifferences(raised, draggedOff, raised.bounds()), 0);
}

TEST(PngEncoding, ReadsBackAsTheSamePixelsWholeOrInPart) {
    FormInCode code(900, 600);
    BitmapObject& bitmap = code.add<BitmapObject>({0, 0, 300, 150});
    bitmap.setPicture(testing::numberedPicture(20, 10));
    Frame frame = renderForm(code.form(), 1);
    // The frame is 60 x 40 pixels: the whole of it, a part inside it, and an area reaching past
    // its corner, of which 10 x 10 pixels remain.
    const PixelRect areas[] = {frame.bounds(), {3, 2, 10, 5}, {50, 30, 100, 100}};
    for (const PixelRect& area : areas) {
        std::vector<std::uint8_t> png = encodePng(frame, area);
        ASSERT_GE(png.size(), 8u);
        // Cairo asks for the bytes in several pieces, so the place reached is kept here from call
        // to call.
        struct Reader {
            const std::vector<std::uint8_t>* bytes;
            std::size_t at = 0;
        } reader{&png};
        // The callback is a plain C function pointer, so the lambda cannot capture anything and
        // gets its Reader through the closure argument.
        cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
            [](void* closure, unsigned char* data, unsigned int length) {
                auto* from = static_cast<Reader*>(closure);
                if (from->at + length > from->bytes->size()) return CAIRO_STATUS_READ_ERROR;
                std::copy_n(from->bytes->data() + from->at, length, data);
                from->at += length;
                return CAIRO_STATUS_SUCCESS;
            },
            &reader);
        // Cairo returns a surface even when reading fails. A failed or short read shows only in
        // its status, which must be checked before size and pixels are used.
        ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        PixelRect part = area.intersection(frame.bounds());
        ASSERT_EQ(cairo_image_surface_get_width(surface), part.width);
        ASSERT_EQ(cairo_image_surface_get_height(surface), part.height);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        // Rows are stepped by the stride in bytes, which may exceed the pixels' own width. The
        // image starts at the part's corner, so part.x and part.y are added on the frame's side
        // only.
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x)
                ASSERT_EQ(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x], frame.pixel(part.x + x, part.y + y));
        cairo_surface_destroy(surface);
    }
    EXPECT_TRUE(encodePng(frame, {100, 100, 5, 5}).empty()) << "an area outside the frame";
}

}  // namespace
}  // namespace host::render
