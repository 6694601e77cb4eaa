// Key names of scripts and the keys that type a text.

#include <gtest/gtest.h>
#include <ostream>

#include "host/api/Constants.h"
#include "host/play/KeyNames.h"

namespace host::play {
namespace {

// One name and the stroke it must give. The case's name is kept apart from the key's name because
// it becomes part of the test's name, where GoogleTest takes letters, digits and underscores and
// wants no duplicates: "(" or an empty string could not serve.
struct KeyCase {
    std::string what;  // the case's name
    std::string name;
    // Holds nothing when the name must be refused.
    std::optional<KeyStroke> stroke;
    // The case as a failing test names it.
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }
};

class KeyNameTest : public testing::TestWithParam<KeyCase> {};

// Both sides may be empty, so this one comparison covers the names that give a key and those that
// must give none.
TEST_P(KeyNameTest, NamesAKey) { EXPECT_EQ(keyNamed(GetParam().name), GetParam().stroke) << GetParam().name; }

// Works on its own copy and returns it, so these helpers can be nested. The three values in a
// KeyStroke's braces are the key code, the text typed and Shift; Control and Alt have to be set
// afterwards.
KeyStroke withControl(KeyStroke stroke) {
    stroke.control = true;
    return stroke;
}

KeyStroke withAlt(KeyStroke stroke) {
    stroke.alt = true;
    return stroke;
}

KeyStroke withShift(KeyStroke stroke) {
    stroke.shift = true;
    return stroke;
}

// A typed character expects the code of its key, not of the character: "%" is '5' with Shift, and
// "a" and "A" share the code 'A' and differ in text and Shift. A character with no key code here,
// such as "é", has code 0 and is carried by its text alone. With Control, a capital neither sets
// Shift nor stays a capital, so "Ctrl+Z" expects "z" without Shift, while a written Shift counts.
// In "Ctrl++" the last plus is the key itself, whereas "Ctrl+" names no key.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNameTest,
    testing::Values(
        KeyCase{"Enter", "Enter", KeyStroke{VK_Return, "", false}},
        KeyCase{"EnterInLowerCase", "enter", KeyStroke{VK_Return, "", false}},
        KeyCase{"Space", "Space", KeyStroke{VK_Space, " ", false}}, KeyCase{"Tab", "Tab", KeyStroke{VK_Tab, "", false}},
        KeyCase{"BackTab", "BackTab", KeyStroke{VK_Tab, "", true}}, KeyCase{"Left", "Left", KeyStroke{VK_Left, "", false}},
        KeyCase{"Right", "Right", KeyStroke{VK_Right, "", false}}, KeyCase{"Up", "Up", KeyStroke{VK_Up, "", false}},
        KeyCase{"Down", "Down", KeyStroke{VK_Down, "", false}}, KeyCase{"Esc", "Esc", KeyStroke{VK_Escape, "", false}},
        KeyCase{"F1", "F1", KeyStroke{VK_F1, "", false}}, KeyCase{"F12", "F12", KeyStroke{VK_F12, "", false}},
        KeyCase{"F7", "f7", KeyStroke{VK_F1 + 6, "", false}},
        KeyCase{"Home", "Home", KeyStroke{VK_Home, "", false}}, KeyCase{"End", "End", KeyStroke{VK_End, "", false}},
        KeyCase{"PageUp", "PageUp", KeyStroke{VK_PageUp, "", false}},
        KeyCase{"PageDown", "pagedown", KeyStroke{VK_PageDown, "", false}},
        KeyCase{"Backspace", "Backspace", KeyStroke{VK_Back, "", false}},
        KeyCase{"Delete", "Delete", KeyStroke{VK_Delete, "", false}},
        KeyCase{"LowerCaseLetter", "a", KeyStroke{'A', "a", false}},
        KeyCase{"CapitalLetter", "A", KeyStroke{'A', "A", true}}, KeyCase{"Digit", "7", KeyStroke{'7', "7", false}},
        // Punctuation must not reuse the codes of the arrows, Home, End or Delete.
        KeyCase{"Parenthesis", "(", KeyStroke{'9', "(", true}}, KeyCase{"Stop", ".", KeyStroke{190, ".", false}},
        KeyCase{"Percent", "%", KeyStroke{'5', "%", true}}, KeyCase{"Ampersand", "&", KeyStroke{'7', "&", true}},
        KeyCase{"Apostrophe", "'", KeyStroke{222, "'", false}}, KeyCase{"Hash", "#", KeyStroke{'3', "#", true}},
        KeyCase{"Plus", "+", KeyStroke{187, "+", true}}, KeyCase{"Accented", "é", KeyStroke{0, "é", false}},
        // Prefixes, in any order and letter case.
        KeyCase{"ShiftLeft", "Shift+Left", withShift(KeyStroke{VK_Left, "", false})},
        KeyCase{"ControlShiftEnd", "Ctrl+Shift+End", withControl(withShift(KeyStroke{VK_End, "", false}))},
        KeyCase{"ShiftControlEnd", "shift+ctrl+End", withControl(withShift(KeyStroke{VK_End, "", false}))},
        KeyCase{"AltF4", "Alt+F4", withAlt(KeyStroke{VK_F1 + 3, "", false})},
        KeyCase{"ControlLetter", "Ctrl+c", withControl(KeyStroke{'C', "c", false})},
        KeyCase{"ControlCapitalIsNoShift", "Ctrl+Z", withControl(KeyStroke{'Z', "z", false})},
        KeyCase{"ControlShiftLetter", "Ctrl+Shift+z", withControl(withShift(KeyStroke{'Z', "z", false}))},
        KeyCase{"ShiftLetterTypesCapital", "Shift+a", KeyStroke{'A', "A", true}},
        KeyCase{"ControlPlus", "Ctrl++", withControl(KeyStroke{187, "+", true})},
        KeyCase{"ControlBackspace", "Ctrl+Backspace", withControl(KeyStroke{VK_Back, "", false})},
        // No key.
        KeyCase{"Empty", "", std::nullopt}, KeyCase{"TwoLetters", "ab", std::nullopt},
        KeyCase{"ControlCharacter", "\x01", std::nullopt}, KeyCase{"UnknownName", "Super", std::nullopt},
        KeyCase{"PrefixAlone", "Ctrl+", std::nullopt}, KeyCase{"UnknownPrefix", "Meta+a", std::nullopt}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.what; });

// Counts characters, not bytes: in UTF-8 "é" takes two bytes, so the text has five bytes but must
// give four keys. The capital brings its own Shift, and an empty text gives no keys.
TEST(KeysTypingTest, OneKeyForEachCharacter) {
    auto keys = keysTyping("Fé 1");
    // An ASSERT, so that a wrong count ends the test before the indexing below could run past the
    // end.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0], (KeyStroke{'F', "F", true}));
    EXPECT_EQ(keys[1], (KeyStroke{0, "é", false}));
    EXPECT_EQ(keys[2], (KeyStroke{VK_Space, " ", false}));
    EXPECT_EQ(keys[3], (KeyStroke{'1', "1", false}));
    EXPECT_TRUE(keysTyping("").empty());
}

}  // namespace
}  // namespace host::play
