// Key names of scripts and the keys that type a text.

#include <gtest/gtest.h>

#include "host/api/Constants.h"
#include "host/play/KeyNames.h"

namespace host::play {
namespace {

struct KeyCase {
    std::string name;
    std::optional<KeyStroke> stroke;
};

class KeyNameTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyNameTest, NamesAKey) { EXPECT_EQ(keyNamed(GetParam().name), GetParam().stroke) << GetParam().name; }

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNameTest,
    testing::Values(KeyCase{"Enter", KeyStroke{VK_Return, "", false}}, KeyCase{"enter", KeyStroke{VK_Return, "", false}},
                    KeyCase{"Space", KeyStroke{VK_Space, " ", false}}, KeyCase{"Tab", KeyStroke{VK_Tab, "", false}},
                    KeyCase{"BackTab", KeyStroke{VK_Tab, "", true}}, KeyCase{"Left", KeyStroke{VK_Left, "", false}},
                    KeyCase{"Right", KeyStroke{VK_Right, "", false}}, KeyCase{"Up", KeyStroke{VK_Up, "", false}},
                    KeyCase{"Down", KeyStroke{VK_Down, "", false}}, KeyCase{"Esc", KeyStroke{VK_Escape, "", false}},
                    KeyCase{"F1", KeyStroke{VK_F1, "", false}}, KeyCase{"a", KeyStroke{'A', "a", false}},
                    KeyCase{"A", KeyStroke{'A', "A", true}}, KeyCase{"7", KeyStroke{'7', "7", false}},
                    // Punctuation must not reuse the codes of the arrows, Home, End or Delete.
                    KeyCase{"(", KeyStroke{'9', "(", true}}, KeyCase{".", KeyStroke{190, ".", false}},
                    KeyCase{"%", KeyStroke{'5', "%", true}}, KeyCase{"&", KeyStroke{'7', "&", true}},
                    KeyCase{"'", KeyStroke{222, "'", false}}, KeyCase{"#", KeyStroke{'3', "#", true}},
                    KeyCase{"é", KeyStroke{0, "é", false}}, KeyCase{"", std::nullopt},
                    KeyCase{"Home", std::nullopt}, KeyCase{"ab", std::nullopt}, KeyCase{"\x01", std::nullopt}));

TEST(KeysTypingTest, OneKeyForEachCharacter) {
    auto keys = keysTyping("Fé 1");
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0], (KeyStroke{'F', "F", true}));
    EXPECT_EQ(keys[1], (KeyStroke{0, "é", false}));
    EXPECT_EQ(keys[2], (KeyStroke{VK_Space, " ", false}));
    EXPECT_EQ(keys[3], (KeyStroke{'1', "1", false}));
    EXPECT_TRUE(keysTyping("").empty());
}

}  // namespace
}  // namespace host::play
