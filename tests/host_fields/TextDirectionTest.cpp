// Which way a paragraph runs, from its first strong letter, and which texts hold anything that
// runs right to left.

#include <gtest/gtest.h>

#include <string>

#include "host/runtime/text/TextDirection.h"

namespace host {
namespace {

// One table pairs each UTF-8 text with two expected answers, and the loop puts both questions to
// every row. They are checked separately because they can differ: Latin before Hebrew runs left to
// right yet holds right-to-left text.
TEST(TextDirectionTest, AParagraphRunsAsItsFirstStrongLetter) {
    struct Case {
        const char* name;
        std::string text;
        bool rightToLeft;
        bool holdsRightToLeft;
    };
    const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // שלום
    const std::string arabic = "\xD8\xA8\xD9\x8A\xD8\xAA";          // بيت
    // Without a strong letter the direction is false, so Arabic-Indic digits alone expect false,
    // then true. Literals are split before "abc" because the hex escape would otherwise take those
    // letters as further digits.
    const Case cases[] = {
        {"Latin", "plain words", false, false},
        {"Hebrew", hebrew, true, true},
        {"Arabic after digits, blanks and punctuation", "12, (" + arabic + ")", true, true},
        {"Latin before Hebrew", "olva " + hebrew, false, true},
        {"Hebrew before Latin", hebrew + " olva", true, true},
        {"accented Latin before Arabic", "\xC3\xA9" + arabic, false, true},
        {"Greek before Hebrew", "\xCE\xB1" + hebrew, false, true},
        {"Arabic-Indic digits alone", "\xD9\xA1\xD9\xA2\xD9\xA3", false, true},
        {"a right-to-left mark before Latin", "\xE2\x80\x8F" "abc", true, true},
        {"a right-to-left isolate around Latin", "\xE2\x81\xA7" "abc\xE2\x81\xA9", false, true},
        {"digits and blanks only", " 1 2 ", false, false},
        {"nothing", "", false, false},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.name);
        // A failed EXPECT doesn't stop the test, so the second answer and the remaining rows are
        // still checked.
        EXPECT_EQ(isRightToLeftParagraph(sample.text), sample.rightToLeft);
        EXPECT_EQ(holdsRightToLeft(sample.text), sample.holdsRightToLeft);
    }
}

}  // namespace
}  // namespace host
