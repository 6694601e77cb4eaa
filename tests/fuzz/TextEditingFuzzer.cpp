// Text editing takes whatever a person types, in any order. Each input is read as a field's
// start (edit mode, memo) followed by a sequence of edits, cursor moves and placements; after
// every step the field must still be whole: the cursor and the marker inside the text, the
// colour runs covering the text exactly, and an edited field's value its text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "host/runtime/FieldEditing.h"
#include "host/runtime/Object.h"

namespace {

using host::Object;
using olva::fuzz::ByteReader;
using olva::fuzz::require;

// The longest text typed in one step.
constexpr std::size_t longestTyping = 12;

bool step(Object& field, ByteReader& input) {
    const std::uint8_t code = input.byte();
    const bool extend = (code & 0x80) != 0;
    switch (code % 24) {
    case 0: return host::insertText(field, input.text(input.byte() % (longestTyping + 1)));
    case 1: return host::insertText(field, "\r");
    case 2: return host::deleteLeft(field);
    case 3: return host::deleteRight(field);
    case 4: return host::moveCursorLeft(field, extend);
    case 5: return host::moveCursorRight(field, extend);
    case 6: return host::moveCursorUp(field, extend);
    case 7: return host::moveCursorDown(field, extend);
    case 8: return host::moveCursorToBegin(field, extend);
    case 9: return host::moveCursorToEnd(field, extend);
    case 10: return host::moveCursorToLineBegin(field, extend);
    case 11: return host::moveCursorToLineEnd(field, extend);
    case 12: host::setCursorLine(field, input.number()); return true;
    case 13: host::setCursorColumn(field, input.number()); return true;
    case 14: host::setCursorPos(field, input.number()); return true;
    case 15: host::setMarkerPos(field, input.number()); return true;
    case 16: host::selectWholeText(field); return true;
    case 17: host::setTextColor(field, static_cast<host::Color>(input.number()) & 0xFFFFFF); return true;
    case 18: host::assignFieldValue(field, host::Value(std::string(input.text(input.byte() % (longestTyping + 1))))); return true;
    case 19: return host::enterMemoView(field);
    case 20: host::leaveMemoView(field); return true;
    case 21: return host::lineStart(field, input.number()) >= 0;
    case 22: return host::lineLength(field, input.number()) >= 0;
    default:
        return host::lineCount(field) >= 1 && host::cursorLine(field) >= 1 && host::cursorColumn(field) >= 0;
    }
}

void requireWhole(const Object& field) {
    const auto length = static_cast<std::int64_t>(field.text.size());
    require(field.cursorPosition >= 0 && field.cursorPosition <= length, "the cursor stays inside the text");
    require(field.markerPosition >= 0 && field.markerPosition <= length, "the marker stays inside the text");
    std::size_t covered = 0;
    for (const host::ColorRun& run : field.colorRuns) covered += run.length;
    require(covered == field.text.size(), "the colour runs cover the text exactly");
    if (field.field.modified) require(field.field.value.toText() == field.text, "an edited field's value is its text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader input(data, size);
    const std::uint8_t start = input.byte();
    auto field = std::make_shared<Object>(std::string(host::classes::field), "#fuzzed");
    field->field.editing = (start & 1) != 0;
    field->field.memo = (start & 2) != 0;
    while (!input.empty()) {
        step(*field, input);
        requireWhole(*field);
    }
    return 0;
}
