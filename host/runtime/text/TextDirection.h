#pragma once
// Which way a paragraph runs, as the Unicode bidirectional algorithm decides it: by its first
// strongly directed letter (Hebrew and Arabic run right to left, Latin left to right; a
// paragraph of digits and blanks only runs left to right).

#include <string_view>

namespace host {

bool isRightToLeftParagraph(std::string_view paragraph);
// Whether a text holds anything that runs right to left (a letter, an Arabic digit, a mark
// or an embedding that turns the direction): only such a text needs ordering for the eye.
bool holdsRightToLeft(std::string_view text);

}  // namespace host
