// The painter that keeps a form's frame: it draws again only where something changed, and
// its frame is always the one a full drawing gives.

#include <gtest/gtest.h>

#include <functional>

#include "host/render/FormPainter.h"
#include "host/render/FormRenderer.h"
#include "host/runtime/input/FieldEditing.h"
#include "render/DemoForm.h"
#include "render/PixelChecks.h"

namespace host::render {
namespace {

using testing::countDifferences;
using testing::DemoForm;
using testing::FormInCode;
using testing::framePixelsOf;

// Tests a painter that keeps its frame between calls and returns the rectangles it drew again. The
// usual course is to paint once, change the form, paint again, and then check three things: the
// areas are not empty, they lie within the place of the change, and the kept frame equals a fresh
// renderForm of the same form. A further paint must then return nothing. This helper does the
// comparison with the full drawing; it checks the sizes first, because pixels of frames of
// different size cannot be compared.
void expectSameAsFullDrawing(const FormPainter& painter, const FormInstance& form) {
    Frame full = renderForm(form, painter.scale());
    ASSERT_EQ(painter.frame().width, full.width);
    ASSERT_EQ(painter.frame().height, full.height);
    EXPECT_EQ(countDifferences(painter.frame(), full, full.bounds()), 0);
}

// Starts from an empty rectangle, which must add nothing to the union; were it counted as a point
// at the origin, the checks that areas lie within an object would fail.
PixelRect unionOf(const std::vector<PixelRect>& areas) {
    PixelRect all;
    for (const PixelRect& area : areas) all = all.united(area);
    return all;
}

// Drops every mark, as if whatever changed had not said so.
void forgetMarks(FormInstance& form) {
    for (Object* object : form.changedObjects()) object->clearChanged();
    form.changedObjects().clear();
    form.changed = false;
}

// A small form with something of every kind that changes.
struct SmallForm {
    FormInCode code{3000, 1500};
    BoxObject& box = code.add<BoxObject>({150, 150, 900, 600});
    BitmapObject& bitmap = code.add<BitmapObject>(box, {75, 75, 300, 150});
    Object& label = code.add(bitmap, ObjectClass::text, {15, 15, 270, 120});
    FieldObject& field = code.add<FieldObject>({1200, 150, 1500, 430});
    LineObject& hand = code.add<LineObject>(box, {0, 0, 0, 0});
    Object& button = code.add(ObjectClass::button, {1200, 900, 900, 300});

    SmallForm() {
        box.setBox({true, White});
        bitmap.setPicture(testing::numberedPicture(20, 10));
        label.setFont(Font{"DejaVu Sans", 8, Black, false});
        field.setFont(Font{"DejaVu Sans", 8, Black, false});
        label.assignText("Tab");
        field.setEditRect({480, 80, 930, 270});
        field.assignText("42");
        hand.setStart({450, 450});
        hand.setEnd({600, 300});
    }
};

TEST(FormPainter, FirstPaintDrawsEverythingAndAnUnchangedFormNothing) {
    for (int scale : {1, 2}) {
        SmallForm small;
        FormPainter painter(scale);
        std::vector<PixelRect> first = painter.paint(small.code.form());
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first.front(), renderForm(small.code.form(), scale).bounds());
        expectSameAsFullDrawing(painter, small.code.form());
        EXPECT_TRUE(painter.paint(small.code.form()).empty());
        EXPECT_FALSE(small.label.isChanged()) << "the painter clears the marks it has drawn";
    }
}

TEST(FormPainter, DrawsAgainOnlyWhereTheChangeIsAndEndsWithTheFullPicture) {
    struct Case {
        const char* change;
        std::function<void(SmallForm&)> make;
        // Where the change shows: the areas drawn again lie within it.
        std::function<PixelRect(SmallForm&)> where;
    };
    auto around = [](const Object& object) { return framePixelsOf(object, 1); };
    const Case cases[] = {
        {"a label's text", [](SmallForm& form) { form.label.assignText("Other"); },
         [&](SmallForm& form) { return around(form.label); }},
        {"a bitmap's picture", [](SmallForm& form) {
             form.bitmap.setPicture(testing::plainPicture(20, 10, Red));
         },
         [&](SmallForm& form) { return around(form.bitmap); }},
        {"a bitmap's scroll", [](SmallForm& form) {
             form.bitmap.setScroll({4, 0});
         },
         [&](SmallForm& form) { return around(form.bitmap); }},
        {"the focus, without a mark", [](SmallForm& form) { form.code.form().setFocus(&form.field); },
         [&](SmallForm& form) { return around(form.field); }},
        {"a moved line end", [](SmallForm& form) {
             form.hand.setEnd({300, 600});
         },
         [&](SmallForm& form) { return around(form.box); }},
        {"a moved bitmap", [](SmallForm& form) { form.bitmap.setRect({450, 75, 300, 150}); },
         [&](SmallForm& form) { return around(form.box); }},
        // The painter's own record of where each object stood finds a move that left no mark.
        {"a moved bitmap, unmarked", [](SmallForm& form) {
             form.bitmap.setRect({450, 75, 300, 150});
             forgetMarks(form.code.form());
         },
         [&](SmallForm& form) { return around(form.box); }},
        {"a button held down", [](SmallForm& form) {
             PointerState& pointer = form.code.form().pointer();
             pointer.leftDown = true;
             pointer.leftCapture = form.button.shared_from_this();
             pointer.chain = {form.button.shared_from_this()};
         },
         [&](SmallForm& form) { return around(form.button); }},
        {"an object taken away", [](SmallForm& form) { form.bitmap.takeChild(form.label); },
         [&](SmallForm& form) { return around(form.bitmap); }},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.change);
        SmallForm small;
        FormPainter painter(1);
        painter.paint(small.code.form());
        sample.make(small);
        std::vector<PixelRect> areas = painter.paint(small.code.form());
        ASSERT_FALSE(areas.empty()) << "the change was not drawn";
        PixelRect where = sample.where(small);
        EXPECT_EQ(unionOf(areas).intersection(where), unionOf(areas)) << "drew more than the change";
        expectSameAsFullDrawing(painter, small.code.form());
        EXPECT_TRUE(painter.paint(small.code.form()).empty());
    }
}

TEST(FormPainter, AFormWithoutTheFocusIsDrawnWithoutItsFocusAndGetsItBack) {
    SmallForm small;
    FormInstance& form = small.code.form();
    form.setFocus(&small.field);
    FormPainter painter(1);
    painter.paint(form);
    // Kept as a copy, because the painter's own frame changes with the next paint.
    const Frame focused = painter.frame();

    painter.setFormHasFocus(false);
    std::vector<PixelRect> areas = painter.paint(form);
    ASSERT_FALSE(areas.empty()) << "losing the focus was not drawn";
    const PixelRect field = framePixelsOf(small.field, 1);
    EXPECT_EQ(unionOf(areas).intersection(field), unionOf(areas)) << "drew more than the focused field";
    EXPECT_GT(countDifferences(painter.frame(), focused, field), 0) << "the field still shows the focus";
    // renderForm knows nothing of the painter's focus flag and would draw the focus, so the
    // reference here is a second painter that never showed it.
    FormPainter unfocusedFromTheStart(1);
    unfocusedFromTheStart.setFormHasFocus(false);
    unfocusedFromTheStart.paint(form);
    EXPECT_EQ(countDifferences(painter.frame(), unfocusedFromTheStart.frame(), focused.bounds()), 0);
    EXPECT_TRUE(painter.paint(form).empty());

    painter.setFormHasFocus(true);
    // The form itself has not changed since the last paint; the flag alone must cause the drawing.
    EXPECT_FALSE(painter.paint(form).empty());
    expectSameAsFullDrawing(painter, form);
}

TEST(FormPainter, ABitmapWithAStandInPictureIsDrawnWithItAndWithItsOwnOnceItGoes) {
    SmallForm small;
    FormInstance& form = small.code.form();
    FormPainter painter(1);
    painter.paint(form);
    const Frame own = painter.frame();

    const Picture other = testing::plainPicture(20, 10, 0x336699);
    painter.setPictureStandIn(&small.bitmap, other);
    std::vector<PixelRect> areas = painter.paint(form);
    const PixelRect bitmap = framePixelsOf(small.bitmap, 1);
    ASSERT_FALSE(areas.empty()) << "the stand-in was not drawn";
    EXPECT_EQ(unionOf(areas).intersection(bitmap), unionOf(areas)) << "drew more than the bitmap";
    EXPECT_GT(countDifferences(painter.frame(), own, bitmap), 0);
    // The same as a full drawing of the form whose bitmap has that picture.
    SmallForm showingOther;
    showingOther.bitmap.setPicture(other);
    EXPECT_EQ(countDifferences(painter.frame(), renderForm(showingOther.code.form(), 1), own.bounds()), 0);
    EXPECT_TRUE(painter.paint(form).empty()) << "an unchanged stand-in draws nothing";

    // Gone: the bitmap's own picture again, though the area's looks were cached before.
    painter.setPictureStandIn(nullptr, Picture());
    EXPECT_FALSE(painter.paint(form).empty());
    expectSameAsFullDrawing(painter, form);
}

TEST(FormPainter, FollowsRealInputOnTheTemplateForm) {
    DemoForm demo(DemoForm::may18th1994());
    FormInstance& form = demo.open("ovx_Base");
    FormPainter painter(2);
    painter.paint(form);
    Object* thirdTab = form.find("#ovx501_03");
    ASSERT_NE(thirdTab, nullptr);
    Rect onPage = thirdTab->pageRect();
    // The pointer moves first, to the middle of the tab, because buttonDown takes no position and
    // acts where the pointer already is.
    demo.runtime().pointerMove(form, {onPage.x + onPage.width / 2, onPage.y + onPage.height / 2});
    demo.runtime().buttonDown(form, MouseButton::left);
    std::vector<PixelRect> pressed = painter.paint(form);
    EXPECT_FALSE(pressed.empty());
    expectSameAsFullDrawing(painter, form);
    demo.runtime().buttonUp(form, MouseButton::left);
    // The release is painted separately from the press, so each step must show a change of its own
    // and leave a complete frame.
    std::vector<PixelRect> released = painter.paint(form);
    EXPECT_FALSE(released.empty());
    expectSameAsFullDrawing(painter, form);
    EXPECT_TRUE(painter.paint(form).empty());
}

// A memo with the focus, three lines long, for the rows a key changes.
struct MemoForm {
    FormInCode code{3000, 1500};
    FieldObject& memo = code.add<FieldObject>({150, 150, 2400, 1200});

    MemoForm() {
        memo.setFont(Font{"DejaVu Sans", 10, Black, false});
        memo.setMemo(true);
        memo.setEditing(true);
        memo.assignText("first line\rsecond line\rthird line");
        code.form().setFocus(&memo);
    }
};

// A key that changes one line of a note sends that line's changed pixels, not the note: what
// the paint returns lies on the edited line and is far smaller than the field, and the frame
// is still the one a full drawing gives.
TEST(FormPainter, AnEditedTextGoesOutAsTheRowsWhosePixelsChanged) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        MemoForm form;
        FormPainter painter(scale);
        painter.paint(form.code.form());
        form.memo.placeCursorAndMarker(5);  // after "first"
        form.memo.markChanged();
        painter.paint(form.code.form());
        ASSERT_TRUE(insertText(form.memo, "!"));
        const std::vector<PixelRect> areas = painter.paint(form.code.form());
        ASSERT_FALSE(areas.empty());
        const PixelRect field = framePixelsOf(form.memo, scale);
        const PixelRect changed = unionOf(areas);
        EXPECT_EQ(changed.intersection(field), changed);
        EXPECT_LT(changed.bottom(), field.y + field.height / 3) << "the lines below the edit went out too";
        EXPECT_LT(changed.width * changed.height * 8, field.width * field.height) << "more than the edited line";
        expectSameAsFullDrawing(painter, form.code.form());
        EXPECT_TRUE(painter.paint(form.code.form()).empty());
    }
}

// Lines a key changes together (a paragraph wrapped anew) go out as one band, for a band costs
// the page's encoding more than the few unchanged rows between them; lines farther apart go
// as bands of their own. Either way the frame is the full drawing's.
TEST(FormPainter, ChangedLinesNextToOneAnotherGoOutAsOneBand) {
    struct Case {
        const char* what;
        const char* text;
        std::size_t bands;
    };
    const Case cases[] = {
        {"the first two lines", "fixst lime\rsecomd lime\rthird line", 1},
        {"the first and the third line", "fixst lime\rsecond line\rthixd lime", 2},
    };
    for (int scale : {1, 2}) {
        for (const Case& sample : cases) {
            SCOPED_TRACE(std::string(sample.what) + " at scale " + std::to_string(scale));
            MemoForm form;
            FormPainter painter(scale);
            painter.paint(form.code.form());
            form.memo.assignText(sample.text);
            form.memo.markChanged();
            const std::vector<PixelRect> areas = painter.paint(form.code.form());
            EXPECT_EQ(areas.size(), sample.bands);
            expectSameAsFullDrawing(painter, form.code.form());
        }
    }
}

// A text that says which of its rows changed is drawn again there alone; a mark of the whole
// object, before or after, wins over the rows.
TEST(FormPainter, AnObjectMarkedInRowsIsDrawnAgainInThoseRows) {
    struct Case {
        const char* marks;
        std::function<void(Object&)> mark;
        bool onlyTheRows;
    };
    const Case cases[] = {
        {"two bands, joined", [](Object& label) { label.markRowsChanged(2, 4); label.markRowsChanged(0, 3); }, true},
        {"rows, then the whole", [](Object& label) { label.markRowsChanged(0, 4); label.markChanged(); }, false},
        {"the whole, then rows", [](Object& label) { label.markChanged(); label.markRowsChanged(0, 4); }, false},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.marks);
        SmallForm small;
        FormPainter painter(2);
        painter.paint(small.code.form());
        // A look changed without a mark of the whole: the marks below say where.
        small.label.colorRange(0, small.label.text().size(), Red);
        forgetMarks(small.code.form());
        sample.mark(small.label);
        const PixelRect changed = unionOf(painter.paint(small.code.form()));
        const PixelRect label = framePixelsOf(small.label, 2);
        const PixelRect rows{label.x, label.y, label.width, 4 * 2};
        if (sample.onlyTheRows)
            EXPECT_EQ(changed, rows);
        else
            EXPECT_EQ(changed, label);
        EXPECT_FALSE(small.label.changedRows()) << "the painter clears the rows with the mark";
    }
}

TEST(MergedAreas, JoinsOverlappingRectanglesAndDropsEmptyOnes) {
    std::vector<PixelRect> merged = {{0, 0, 10, 10}, {5, 5, 10, 10}, {30, 30, 2, 2}, {40, 40, 0, 5}};
    mergeAreas(merged);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0], (PixelRect{0, 0, 15, 15}));
    EXPECT_EQ(merged[1], (PixelRect{30, 30, 2, 2}));
    // A join can make a rectangle meet one it did not meet before.
    merged = {{0, 0, 4, 4}, {10, 0, 4, 4}, {2, 2, 10, 1}};
    mergeAreas(merged);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0], (PixelRect{0, 0, 14, 4}));
}

}  // namespace
}  // namespace host::render

