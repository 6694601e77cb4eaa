#pragma once
// The most text a person can give one field or text object by typing and pasting: 256 KiB of
// UTF-8 (some 260,000 Latin letters, 87,000 Chinese characters), fifty printed pages of a note.
// It keeps each key's work on a note in proportion to what a person writes. An edit that
// would take a text past it is refused whole, with a message on the status line, and the text
// stays as it was (a paste stays on the clipboard); an edit that shortens a text is never
// refused, nor a text that a form or a table gave a field.

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

class Object;

inline constexpr std::size_t largestEditedText = std::size_t{256} * 1024;

// Whether putting input in place of the object's selection would take its text past the
// limit (and make it longer than it is).
bool passesTextSizeLimit(const Object& object, std::string_view input);
// The message that says so, for a typed (pasted false) or a pasted input.
std::string textSizeLimitMessage(bool pasted);

}  // namespace host
