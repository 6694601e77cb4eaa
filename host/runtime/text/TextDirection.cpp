#include "host/runtime/text/TextDirection.h"

#include <fribidi.h>

#include "host/runtime/text/UnicodeTextAttributes.h"

namespace host {

namespace {

// Calls visit with each code point's bidirectional type, as the ordering Pango does with
// FriBidi reads it, until it returns true.
template <typename Visit>
bool anyType(std::string_view text, Visit visit) {
    for (std::size_t offset = 0; offset < text.size();) {
        const CodePoint codePoint = codePointAt(text, offset);
        offset += codePoint.length;
        // ASCII letters are the most of most texts; they run left to right.
        const char32_t lower = codePoint.value | 0x20;
        const FriBidiCharType type =
            lower >= 'a' && lower <= 'z' ? FRIBIDI_TYPE_LTR : fribidi_get_bidi_type(static_cast<FriBidiChar>(codePoint.value));
        if (visit(type)) return true;
    }
    return false;
}

bool turnsRightToLeft(FriBidiCharType type) {
    return type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL || type == FRIBIDI_TYPE_AN || type == FRIBIDI_TYPE_RLE ||
           type == FRIBIDI_TYPE_RLO || type == FRIBIDI_TYPE_RLI;
}

}  // namespace

bool isRightToLeftParagraph(std::string_view paragraph) {
    bool rightToLeft = false;
    anyType(paragraph, [&](FriBidiCharType type) {
        if (type == FRIBIDI_TYPE_LTR) return true;
        if (type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL) {
            rightToLeft = true;
            return true;
        }
        return false;
    });
    return rightToLeft;
}

bool holdsRightToLeft(std::string_view text) { return anyType(text, turnsRightToLeft); }

}  // namespace host
