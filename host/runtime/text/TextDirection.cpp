#include "host/runtime/text/TextDirection.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace host {

namespace {

// Calls visit with each code point's bidirectional class until it returns true.
template <typename Visit>
bool anyClass(std::string_view text, Visit visit) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t offset = 0;
    while (offset < length) {
        UChar32 codePoint = 0;
        U8_NEXT(bytes, offset, length, codePoint);
        if (codePoint < 0) continue;
        if (codePoint < 0x0590) {  // Latin, Greek, Cyrillic: nothing before Hebrew turns
            if (codePoint == 0x0A || codePoint == 0x0D) continue;
            if ((codePoint | 0x20) >= 'a' && (codePoint | 0x20) <= 'z') {
                if (visit(U_LEFT_TO_RIGHT)) return true;
                continue;
            }
        }
        if (visit(u_charDirection(codePoint))) return true;
    }
    return false;
}

bool turnsRightToLeft(UCharDirection direction) {
    switch (direction) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_ARABIC_NUMBER:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_RIGHT_TO_LEFT_ISOLATE:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool isRightToLeftParagraph(std::string_view paragraph) {
    bool rightToLeft = false;
    anyClass(paragraph, [&](UCharDirection direction) {
        if (direction == U_LEFT_TO_RIGHT) return true;
        if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC) {
            rightToLeft = true;
            return true;
        }
        return false;
    });
    return rightToLeft;
}

bool holdsRightToLeft(std::string_view text) { return anyClass(text, turnsRightToLeft); }

}  // namespace host
