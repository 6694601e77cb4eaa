/*
 * Builds the lines that report a form's texts, items, state, lines, scroll positions and edit
 * fields. The functions only return strings, leaving the output to the caller. Points are written
 * as "x,y" throughout, and an absent name in the state as "-".
 */
#include "host/play/ShowLines.h"

#include <algorithm>

#include "host/api/Text.h"

namespace host::play {

namespace {

std::string orDash(const std::string& name) { return name.empty() ? "-" : name; }

std::string pointText(Point point) { return std::to_string(point.x()) + "," + std::to_string(point.y()); }

}  // namespace

std::vector<std::string> textLines(std::string_view written, std::string_view text) {
    std::vector<std::string> lines{"text " + std::string(written)};
    std::size_t start = 0;
    // A "\r" ends a line rather than separating two: "a\r\rb" gives "| a", "| " and "| b", while
    // "a\r" gives just "| a". Without a further "\r", min turns npos into the text's size, so end
    // + 1 passes the end and stops the loop.
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\r', start), text.size());
        lines.push_back("| " + std::string(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

// Emptiness is tested first, so an empty picture reads "empty" even if it has a tag.
std::string itemLine(std::string_view name, const Picture& picture) {
    std::string code;
    if (picture.isEmpty()) code = "empty";
    else if (picture.tag().empty()) code = "untagged";
    else code = picture.tag();
    return "item " + std::string(name) + " " + code;
}

std::vector<std::string> stateLines(FormItemState state) {
    std::vector<std::string> lines{"libfocus " + orDash(state.focusItem), "pressed " + orDash(state.pressedItem)};
    if (state.defaultItem.empty()) lines.push_back("default -");
    else lines.push_back("default " + state.defaultItem + (state.defaultShown ? " shown" : " hidden"));
    // Sorts the function's own copy, ignoring case; groups whose names differ only in case keep
    // their given order.
    std::stable_sort(state.activeItems.begin(), state.activeItems.end(), [](const auto& left, const auto& right) {
        return lower(left.first) < lower(right.first);
    });
    for (const auto& [group, item] : state.activeItems) lines.push_back("active " + group + " " + item);
    return lines;
}

std::string lineLine(std::string_view written, Point start, Point end) {
    return "line " + std::string(written) + " " + pointText(start) + " " + pointText(end);
}

std::string scrollLine(std::string_view written, Point scroll) {
    return "scroll " + std::string(written) + " " + pointText(scroll);
}

std::string editLine(std::string_view written, std::int32_t caret, std::int32_t anchor, std::int32_t top) {
    return "edit " + std::string(written) + " caret=" + std::to_string(caret) + " anchor=" + std::to_string(anchor) +
           " top=" + std::to_string(top);
}

// Looks at the first "ovx" only and needs three digits right after it; other text may stand on
// either side. In "abovx012" prefix is 2 and 2 + 6 equals the size 8, so it passes; "ovx12" is too
// short.
bool isItemName(std::string_view name) {
    const auto prefix = name.find("ovx");
    if (prefix == std::string_view::npos || prefix + 6 > name.size()) return false;
    return std::all_of(name.begin() + prefix + 3, name.begin() + prefix + 6,
                       [](char character) { return character >= '0' && character <= '9'; });
}

}  // namespace host::play
