#pragma once
// One object of an open form's tree: a page, box, bitmap, text, field, table frame, record,
// line or button, or the form itself at the root. The tree owns its objects through
// shared_ptr; handles (UIObject) hold weak_ptr, so a handle knows when its object is gone.
//
// Everything a renderer or a scripted session needs is a plain member. Setters that change
// what is shown call markChanged(), which flags the object and its form for the next frame.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/api/Constants.h"
#include "host/api/Geometry.h"
#include "host/api/Picture.h"
#include "host/api/Value.h"
#include "host/runtime/text/Font.h"

namespace host {

class FormInstance;
class KeptLayouts;
class TextMeasure;

// The class names the host knows; a description names its objects' classes with these texts.
namespace classes {
inline constexpr std::string_view form = "Form";
inline constexpr std::string_view page = "Page";
inline constexpr std::string_view box = "Box";
inline constexpr std::string_view bitmap = "Bitmap";
inline constexpr std::string_view text = "Text";
inline constexpr std::string_view field = "Field";
inline constexpr std::string_view tableFrame = "TableFrame";
inline constexpr std::string_view record = "Record";
inline constexpr std::string_view line = "Line";
inline constexpr std::string_view button = "Button";
}  // namespace classes

// A run of characters of a text that share one colour; the runs of a text cover it exactly.
struct ColorRun {
    std::size_t length = 0;
    Color color = Black;
};

// One undoable step of a text's history: the bytes from begin that the step replaced
// (removed) and what stands there after it (inserted), with the colour runs and the places of
// the cursor and marker on either side. A step holds only what it changed, so the history of
// a long text costs what was edited, not the text again for every step.
struct TextChange {
    std::size_t begin = 0;
    std::string removed;
    std::string inserted;
    bool recorded = false;  // false until the step's first edit gives it its range
    std::vector<ColorRun> runsBefore;
    std::vector<ColorRun> runsAfter;  // taken when the step is undone
    std::int32_t cursorBefore = 0;
    std::int32_t markerBefore = 0;
    std::int32_t cursorAfter = 0;
    std::int32_t markerAfter = 0;
    // The bytes the step holds, as the history counts them against its bound.
    std::size_t weight() const {
        return sizeof(TextChange) + removed.capacity() + inserted.capacity() +
               (runsBefore.capacity() + runsAfter.capacity()) * sizeof(ColorRun);
    }
};

// The edits of a text since it was last given a value or lost the focus: the undoable steps,
// most recent last, and the steps undone, which redo takes again.
struct EditHistory {
    enum class Step { none, typing, deletingLeft, deletingRight, other };
    // Double-ended: a history at its bound lets its oldest step go at every new one.
    std::deque<TextChange> undo;
    std::deque<TextChange> redo;
    Step openStep = Step::none;  // the step that further edits of its kind join; none once the cursor moved
    bool typedBlank = false;     // the open typing step ended in a blank: a new word starts a new step
    std::size_t weight = 0;      // what the steps of undo and redo hold together (TextChange::weight)
};

// A timer set on the object: its method "timer" runs every interval milliseconds.
struct TimerSetting {
    std::int64_t interval = 0;
    bool repeat = true;
    std::int64_t due = 0;       // clock time at which it runs next
    std::uint64_t armedAt = 0;  // arming order: timers due at the same time run in this order
    // How many runs in a row left it on the period it ran with, due one period after the run.
    int runsKeepingPeriod = 0;
};

// Where a field's value lives in a table. An empty table means the field is not bound.
struct FieldBinding {
    std::string table;        // file in the working directory, as the description names it
    std::string fieldName;    // column of the table
    std::string filterField;  // column the filter applies to; empty for none
    Value filterLow;
    Value filterHigh;

    bool isBound() const { return !fieldName.empty(); }
    bool hasFilter() const { return !filterField.empty(); }
};

struct FieldData {
    std::string label;
    Rect labelRect;  // relative to the field
    Rect editRect;   // relative to the field; the whole field when width is 0
    bool memo = false;
    Value value;  // what reading the field gives
    FieldBinding binding;
    bool editing = false;          // in edit mode (typed characters change the value)
    bool modified = false;         // an edit not yet written to the table
    bool completeDisplay = false;  // a memo shows its whole text rather than one line
    std::int32_t firstLine = 0;        // a memo's first visual line in view, from 0
    std::size_t firstCharacter = 0;    // a one-line field's first character in view (offset)
    bool memoView = false;         // a memo opened for editing in place: Enter breaks the line
    // The table row the field shows (a field outside a table frame); none when no row matches.
    std::optional<std::int64_t> rowId;
    std::optional<std::int64_t> lockedRowId;  // the row this form locked through the field
    bool locksRows = false;        // the field has locked its row, and locks each row it shows
    bool lockedByAnother = false;  // another person holds the row shown: it takes no typing
};

// One row of a table as a table frame holds it.
struct TableRow {
    std::int64_t rowId = 0;     // the table's own identity of the row
    std::vector<Value> values;  // in the order of TableFrameData::columns
};

struct TableFrameData {
    std::string table;                 // file in the working directory
    std::vector<std::string> columns;  // the table's columns in table order
    std::vector<TableRow> rows;        // the rows the frame shows, filter applied
    std::int32_t currentRow = -1;      // index into rows; -1 when there are none
    std::int32_t topRow = 0;           // index of the first row shown
    FieldBinding filter;               // filter of the frame's rows (filterField, low, high)
};

struct LineData {
    Point start;  // twips, relative to the line's container
    Point end;
    Color color = Black;
    std::int32_t width = 1;  // pixels
};

struct BoxData {
    bool frame = false;
    std::optional<Color> fill;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    Object(std::string className, std::string name) : className(std::move(className)), name(std::move(name)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool is(std::string_view classNameToTest) const { return className == classNameToTest; }

    // The tree.
    Object* page();                      // the page this object is on (itself for the page); nullptr for the form
    std::string fullName() const;        // names from the page down, joined by dots
    void writeFullName(std::string& into) const;  // the same into a string kept for it
    bool isWithin(const Object& container) const;  // container itself, or inside it
    Object& addChild(std::shared_ptr<Object> child);
    // The position of the object's top left corner on the page, in twips.
    Point pagePosition() const;
    Rect pageRect() const;
    std::size_t indexInParent() const;  // position among the parent's children

    // Texts are valid UTF-8, edited in whole characters (UnicodeText.h); "\r" breaks a line.
    // Every place in a text (cursor, marker, colour runs) is a byte offset.
    // Replaces the text, repairing broken UTF-8; one run in the font colour, shown from its
    // start; the edit history starts anew.
    void assignText(std::string newText);
    Color colorAt(std::size_t index) const;
    void colorRange(std::size_t begin, std::size_t end, Color color);
    // The selection [begin, end) between cursor and marker; empty when they coincide.
    std::size_t selectionBegin() const;
    std::size_t selectionEnd() const;
    bool hasSelection() const { return cursorPosition != markerPosition; }

    void markChanged();
    // Only the rows from top to bottom (form pixels from the object's top edge, bottom not
    // included) show something new: a text that knows which of its lines an edit changed
    // says so, and the picture is drawn again there alone. A mark of the whole object wins.
    void markRowsChanged(std::int32_t top, std::int32_t bottom);

    // Identity.
    std::string className;
    std::string name;
    int descriptionIndex = -1;  // its place in the description's "objects", counted from 0; -1 for the form and the page
    FormInstance* form = nullptr;  // cleared when the form is freed
    Object* parent = nullptr;
    std::vector<std::shared_ptr<Object>> children;  // in child order
    // What the object is called for a person who cannot see it (a picture-only push button's
    // "Ok"); empty when the description gives none.
    std::string accessibleName;

    // Geometry and focus.
    Rect rect;             // twips, relative to the parent
    bool tabStop = false;  // the host's focus can rest on it

    // Bitmaps.
    Picture picture;
    Point scroll;  // pixels

    // Texts (also a field's shown text and a button's caption).
    std::string text;
    std::vector<ColorRun> colorRuns;
    Font font;
    TextAlignment alignment = TextAlignment::left;
    std::int32_t cursorPosition = 0;  // offset of the cursor, at a character start
    std::int32_t markerPosition = 0;  // the other end of the selection; equal to the cursor when none
    // Where a wrapped line meets the next, the cursor stands at the end of the upper line.
    bool cursorAtLineEnd = false;
    // The x (form pixels) that Up, Down, PageUp and PageDown keep while they follow each other.
    std::optional<double> cursorGoalX;
    // The cursor moved or the text changed since the field last scrolled it into view.
    bool cursorToReveal = false;
    // Where the cursor stood at the end of each step whose scroll to it nobody has read yet,
    // oldest first, where a host lets reveals wait (FieldScrolling.h).
    struct WaitingReveals {
        struct Reveal {
            std::string text;
            std::int32_t cursorPosition = 0;
            bool cursorAtLineEnd = false;
        };
        std::vector<Reveal> reveals;
        std::size_t textBytes = 0;
        std::shared_ptr<const TextMeasure> measure;  // the measure every one of them is laid out by
    };
    WaitingReveals waitingReveals;
    EditHistory editHistory;
    // The layouts of its text, made when first asked for and brought up to date by its edits.
    mutable std::shared_ptr<KeptLayouts> keptLayouts;

    // Class-specific data.
    BoxData box;
    LineData line;
    FieldData field;
    TableFrameData tableFrame;

    std::optional<TimerSetting> timer;

    // Set by markChanged; the renderer clears it once it has drawn the object.
    bool changed = true;
    // While changed: the rows that changed (markRowsChanged), or none when the whole object did.
    std::optional<std::pair<std::int32_t, std::int32_t>> changedRows;
};

// The nearest container (or the object itself) of the given class; nullptr when none.
Object* enclosing(Object& object, std::string_view className);

}  // namespace host
