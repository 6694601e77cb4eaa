/*
 * Repairs a text value to valid UTF-8, handing back other values and already valid texts
 * unchanged.
 */
#include "host/runtime/text/ValidText.h"

#include <string>

#include "host/runtime/text/UnicodeText.h"

namespace host {

Value withValidText(Value value) {
    const std::string* text = value.asText();
    if (text == nullptr || isValidUtf8(*text)) return value;
    return Value(validUtf8(*text));
}

}  // namespace host
