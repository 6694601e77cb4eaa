// An object a script names again is found as it was the first time only while it is the one
// that name finds: on the same form, still open. Each case runs a script that names the same
// object on two forms, or on a form closed and opened again, beside the same script with the
// name written in capitals after its first use, which finds the object anew each time.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "play/PlayedOnDemoData.h"

namespace host::play {
namespace {


// The transcript without its echoes, in small letters: the scripts differ in the letters of
// the names they write, and `show text` says the name as written.
std::vector<std::string> shownLines(const std::string& transcript) {
    std::vector<std::string> shown;
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("> ")) continue;
        for (char& letter : line) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        shown.push_back(line);
    }
    return shown;
}

struct Case {
    const char* name;
    std::string object;  // named again and again: in the fresh script in capitals after its first use
    std::vector<std::string> script;
};

void PrintTo(const Case& tried, std::ostream* out) { *out << tried.name; }

class KeptObjectsTest : public ::testing::TestWithParam<Case> {};

TEST_P(KeptObjectsTest, FindsWhatTheNameFindsAfresh) {
    const Case& tried = GetParam();
    std::string capitals = tried.object;
    for (char& letter : capitals) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    std::vector<std::string> fresh = tried.script;
    bool named = false;
    for (std::string& line : fresh) {
        const std::size_t at = line.find(tried.object);
        if (at == std::string::npos) continue;
        if (named) line.replace(at, tried.object.size(), capitals);
        named = true;
    }
    EXPECT_EQ(shownLines(playedOnDemoData(tried.script)), shownLines(playedOnDemoData(fresh)));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, KeptObjectsTest,
    ::testing::Values(
        Case{"TheSameNameOnTwoForms",
             "#calendar",
             {"open Demo #3", "open Demo #4", "use Demo #3", "show text #calendar", "use Demo #4", "show text #calendar",
              "use Demo #3", "show text #calendar"}},
        Case{"TheSameItemOnTwoForms",
             "#ovx501_02",
             {"open ovx_Base", "open Demo #2", "use ovx_Base", "click #ovx501_02", "use Demo #2", "click #ovx501_02",
              "use ovx_Base", "click #ovx501_02", "show state"}},
        Case{"AFormClosedAndOpenedAgain",
             "#ovx501_02",
             {"open ovx_Base", "click #ovx501_02", "click #ovx501_01", "close", "open ovx_Base", "click #ovx501_02",
              "show state"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host::play
