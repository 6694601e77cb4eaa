#pragma once
// The layouts of one object's text, kept with the object: the drawing, the pointer, the cursor
// moves and the cursor kept in view all ask for the layout of the text as it stands, and the
// object answers with the one it has, built once. After an edit the layout is brought up to
// date from the one before it: only the paragraphs the edit changed are laid out again, and in
// a long paragraph only its lines around the edit (TextLayout.h). Nothing is laid out until
// something asks.
//
// An object keeps the layouts it was asked for last: one for each way its view lays the text
// out (a memo beside its scroll bar or without it, a one-line field aligned as its text fits),
// for the text as it stands and as it stood before: a letter typed and taken back again, or a
// note switched away and back, is not laid out again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/text/TextLayout.h"

namespace host {

class Object;

class KeptLayouts {
public:
    // The layout of text in font and options as measure lays it out.
    std::shared_ptr<const TextLayout> layoutOf(std::string_view text, const Font& font, LayoutOptions options,
                                               const TextMeasure& measure);
    // The same, unless the layout kept for text, or the one kept for the text before its edit
    // by the paragraphs and lines the edit left alone, tells that it has more than lines
    // lines: then none, and nothing is laid out.
    std::shared_ptr<const TextLayout> layoutWithin(std::string_view text, const Font& font, LayoutOptions options,
                                                   const TextMeasure& measure, std::size_t lines);

private:
    struct Entry {
        std::weak_ptr<const void> measure;  // alive while the measure is: no other takes its identity
        LayoutKey key;                      // the font and options
        std::string text;
        std::uint64_t lastUse = 0;
        std::shared_ptr<const TextLayout> layout;
    };
    // The kept layout nearest to the one asked for, and the edit that makes text of its text.
    struct Base {
        Entry* entry = nullptr;
        TextEdit edit;
        bool exact() const { return entry != nullptr && edit.begin == edit.oldEnd && edit.begin == edit.newEnd; }
    };
    static bool isOf(const Entry& entry, const TextMeasure& measure);
    // Of the entries in font and options, the one whose text the shortest edit makes text of:
    // the same object's text before its last edit rather than another text it showed (a note
    // switched away from), which shares little with it. The one asked for last is taken at
    // once where it shares more with text than the edit changes. None where no entry has that
    // font and options.
    Base baseFor(std::string_view text, const Font& font, const LayoutOptions& options, const TextMeasure& measure);
    // A new layout of text, from the base's layout and edit where there is one.
    std::shared_ptr<const TextLayout> keepNew(std::string_view text, const Font& font, LayoutOptions options,
                                              const TextMeasure& measure, const Base& base);
    // Room for one more layout: a new place, or the one asked for least lately.
    Entry& place();

    // Two ways of laying a text out, for each of three texts.
    static constexpr std::size_t entriesKept = 6;
    std::vector<Entry> entries_;
    std::uint64_t uses_ = 0;
};

// The layout of an object's text, from those it keeps.
std::shared_ptr<const TextLayout> keptLayoutOf(const Object& object, const Font& font, LayoutOptions options,
                                               const TextMeasure& measure);
// The same, unless it is known to have more than lines lines (KeptLayouts::layoutWithin).
std::shared_ptr<const TextLayout> keptLayoutWithin(const Object& object, const Font& font, LayoutOptions options,
                                                   const TextMeasure& measure, std::size_t lines);
// The same two for a text shown in the object in place of its own (its value with a
// composition in it), kept with the layouts of its own text.
std::shared_ptr<const TextLayout> keptLayoutOf(const Object& object, std::string_view text, const Font& font,
                                               LayoutOptions options, const TextMeasure& measure);
std::shared_ptr<const TextLayout> keptLayoutWithin(const Object& object, std::string_view text, const Font& font,
                                                   LayoutOptions options, const TextMeasure& measure, std::size_t lines);

}  // namespace host
