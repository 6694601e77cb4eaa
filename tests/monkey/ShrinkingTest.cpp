// Shrinking a failing script: what is left still fails, and no single line of it can go.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/monkey/Shrinking.h"

namespace monkey {
namespace {

// Fails when "press" comes somewhere before "close", as a rule broken by that pair would.
bool pressThenClose(const Script& script) {
    const auto press = std::find(script.begin(), script.end(), "press");
    return press != script.end() && std::find(press, script.end(), "close") != script.end();
}

TEST(Shrinking, KeepsOnlyTheLinesTheFailureNeeds) {
    struct Case {
        std::string name;
        Script script;
    };
    const std::vector<Case> cases{
        {"the pair apart", {"open", "key Tab", "press", "hover", "wait", "key Enter", "close", "show"}},
        {"the pair at both ends", {"press", "a", "b", "c", "d", "e", "f", "close"}},
        {"the pair twice", {"press", "close", "press", "close"}},
        {"nothing else", {"press", "close"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(shrink(testCase.script, pressThenClose, std::chrono::seconds(10)), (Script{"press", "close"}));
    }
}

TEST(Shrinking, ALineNeededTwiceStaysTwice) {
    const auto twoPresses = [](const Script& script) { return std::count(script.begin(), script.end(), "press") >= 2; };
    EXPECT_EQ(shrink({"open", "press", "key", "press", "wait"}, twoPresses, std::chrono::seconds(10)),
              (Script{"press", "press"}));
}

TEST(Shrinking, WithNoTimeTheScriptStaysAsItWas) {
    const Script script{"open", "press", "close"};
    EXPECT_EQ(shrink(script, pressThenClose, std::chrono::seconds(0)), script);
}

}  // namespace
}  // namespace monkey
