#include "host/runtime/input/TextSizeLimit.h"

#include "host/runtime/objects/Object.h"
#include "host/runtime/text/UnicodeText.h"

namespace host {

bool passesTextSizeLimit(const Object& object, std::string_view input) {
    const std::size_t kept = object.text().size() - (object.selectionEnd() - object.selectionBegin());
    // Text from outside is made valid UTF-8 before it goes in, which may lengthen broken bytes.
    const std::size_t added = isValidUtf8(input) ? input.size() : validUtf8(input).size();
    const std::size_t after = kept + added;
    return after > largestEditedText && after > object.text().size();
}

std::string textSizeLimitMessage(bool pasted) {
    return std::string(pasted ? "Nothing was pasted" : "Nothing was typed") +
           ": a text holds at most 256 KiB (262,144 bytes), and this one would hold more.";
}

}  // namespace host
