#pragma once
// An object's text as the person sees it: the box it stands in on the page, its layout there,
// the part scrolled into view and, for a memo whose lines run past its bottom, the scroll bar.
// Drawing, pointer hits and cursor movement all take their places from here, so that the
// cursor goes where the text is drawn and a press lands on the character under the pointer.
//
// Where the text stands (form pixels on the page):
// - A field: inside the sunken edge of its edit region (the whole field where it names none),
//   a pixel's margin left and right. A memo wraps its words there and scrolls by lines; while
//   it has more lines than it shows, a scroll bar takes the right of the edit region and the
//   words wrap beside it. A one-line field stands in the middle of its height and scrolls
//   sideways; when its text is wider than the box it lies from the left edge, whatever its
//   alignment. A field of a table frame's row template stands, without edge, in its cell of
//   the current row.
// - A text object: its whole rectangle; it wraps its words where the rectangle holds more
//   than one line. A push button's caption stands in the middle of the face.
//
// A view made asShown lays out the text as the person sees it: where the object is its form's
// focus and an input method composes there (FormInstance.h: PreEdit), the composition stands
// in the text at the cursor, in place of the selection it will replace. Editing works on the
// value alone, in a view made without it.
//
// A view reads the object as it is and holds no reference to its text beyond the layout's
// offsets: make one for each question, after the text has changed. Making one is cheap: the
// layout is the one the object keeps (KeptLayouts.h), laid out again only where the text
// changed since it was last asked for.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/objects/Object.h"
#include "host/runtime/objects/PixelGeometry.h"
#include "host/runtime/text/TextLayout.h"
#include "host/runtime/text/TextMeasure.h"

namespace host {

struct PreEdit;

// The width of the sunken edge around an edit region, in form pixels.
inline constexpr int sunkenEdgeWidth = 2;
// Form pixels between an edit region's sunken edge and its text, left and right.
inline constexpr int fieldTextMargin = 1;
// The width of a memo's scroll bar, in form pixels.
inline constexpr int scrollBarWidth = 16;

// The parts of a vertical scroll bar: the arrow buttons at its ends, the track between them
// and the thumb in the track, whose length and place show the part of the text in view.
struct ScrollBar {
    PixelRect bar;
    PixelRect upArrow;
    PixelRect downArrow;
    PixelRect track;
    PixelRect thumb;
};

// A composition shown in a view's text: where it stands in the shown text, and the input
// method's cursor in it.
struct ShownPreEdit {
    std::size_t begin = 0;
    std::size_t end = 0;
    Caret cursor;
};

// What a text shows of its marks while it has the focus, as offsets of the shown text: the
// selection and the cursor; while a composition shows, the composition underlined and the
// input method's cursor in it, and no selection.
struct TextMarks {
    std::size_t selectionBegin = 0;
    std::size_t selectionEnd = 0;
    Caret cursor;
    std::size_t underlineBegin = 0;
    std::size_t underlineEnd = 0;
};

class TextView {
public:
    // The value as it stands.
    TextView(const Object& object, const TextMeasure& measure);
    // The text as it is drawn, with the composition in it where one shows.
    static TextView asShown(const Object& object, const TextMeasure& measure);

    // The text laid out, and the colours of its characters (runs that cover it).
    std::string_view text() const { return preEdit_ ? std::string_view(shownText_) : std::string_view(*valueText_); }
    const std::vector<ColorRun>& colorRuns() const { return preEdit_ ? shownRuns_ : *valueRuns_; }
    const std::optional<ShownPreEdit>& preEdit() const { return preEdit_; }
    // The object's marks as they show in this view's text.
    TextMarks marks(const Object& object) const;

    const TextLayout& layout() const { return *layout_; }
    // Where the text stands; nothing of it shows outside.
    const PixelRect& box() const { return placement_.box; }
    // Inside the sunken edge: the ground of the text and the room of a memo's scroll bar.
    const PixelRect& ground() const { return placement_.ground; }
    bool scrollsByLines() const { return placement_.scrollsByLines; }
    bool scrollsSideways() const { return placement_.scrollsSideways; }
    const std::optional<ScrollBar>& scrollBar() const { return scrollBar_; }

    // Lines: how many whole lines the box shows (at least one), the first in view, and the
    // farthest the text scrolls (its last line at the bottom of the box).
    int visibleLines() const { return visibleLines_; }
    std::size_t firstLine() const { return firstLine_; }
    std::size_t lastFirstLine() const;
    // How far a one-line field's text is moved left to show its first character in view; for a
    // line laid out right to left, which scrolls from the right, how far it is moved right
    // (negative).
    double scrollX() const { return scrollX_; }

    // On the page, in form pixels: the top of a line and the x of a caret, as scrolled; and
    // the caret nearest to a point.
    double lineTop(std::size_t line) const;
    double caretX(Caret caret) const { return box().x + layout_->xOf(caret) - scrollX_; }
    Caret caretAt(double pageX, double pageY) const;
    // The start of the character under a point of the page.
    std::size_t characterAt(double pageX, double pageY) const;

private:
    // Where an object's text stands and how it lies there, before its layout is known.
    struct Placement {
        PixelRect ground;
        PixelRect box;
        LayoutOptions options;
        bool centred = false;
        bool scrollsByLines = false;
        bool scrollsSideways = false;
    };

    static Placement placementOf(const Object& object, const TextMeasure& measure);
    // The layout in the placement; a memo that needs its scroll bar narrows its box for it.
    static std::shared_ptr<const TextLayout> layOut(const Object& object, std::string_view text, const TextMeasure& measure,
                                                    Placement& placement);
    TextView(const Object& object, const TextMeasure& measure, Placement placement, const PreEdit* preEdit);
    // The value with the composition in it, and its colours.
    void insertPreEdit(const Object& object, const PreEdit& preEdit);

    const std::string* valueText_;
    const std::vector<ColorRun>* valueRuns_;
    std::optional<ShownPreEdit> preEdit_;
    std::string shownText_;
    std::vector<ColorRun> shownRuns_;
    Placement placement_;
    std::shared_ptr<const TextLayout> layout_;
    int visibleLines_ = 1;
    std::size_t firstLine_ = 0;
    double scrollX_ = 0;
    std::optional<ScrollBar> scrollBar_;
};

// The parts of a scroll bar that shows lines [firstLine, firstLine + visibleLines) of lineCount.
ScrollBar scrollBarParts(const PixelRect& bar, std::size_t firstLine, int visibleLines, std::size_t lineCount);

// Whether an object shows a text that a view lays out: fields, text objects.
bool hasTextView(const Object& object);

}  // namespace host
