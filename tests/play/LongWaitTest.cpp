// A long wait on a form whose clock face re-arms its timer every minute: the session passes
// over the minutes nothing sees, and shows afterwards exactly what it shows when every minute
// has run.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "play/PlayedOnDemoData.h"

namespace host::play {
namespace {

// The transcript lines that are no echo of a script line.
std::vector<std::string> shownLines(const std::vector<std::string>& script) {
    std::vector<std::string> shown;
    std::istringstream lines(playedOnDemoData(script));
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("> ")) shown.push_back(line);
    return shown;
}

TEST(LongWait, ShowsWhatEveryMinuteRunWouldShow) {
    constexpr std::int64_t longest = 2'147'483'647;  // almost 25 days
    const std::vector<std::string> opening{"open Demo #3"};
    const std::vector<std::string> showing{"show lines #lineMins", "show lines #lineHrs"};

    std::vector<std::string> atOnce = opening;
    atOnce.push_back("wait " + std::to_string(longest));
    atOnce.insert(atOnce.end(), showing.begin(), showing.end());

    // Waits shorter than the face's minute: each sees at most one run, none is passed over.
    std::vector<std::string> minuteByMinute = opening;
    constexpr std::int64_t step = 59'999;
    for (std::int64_t waited = 0; waited < longest; waited += step)
        minuteByMinute.push_back("wait " + std::to_string(std::min(step, longest - waited)));
    minuteByMinute.insert(minuteByMinute.end(), showing.begin(), showing.end());

    const auto shown = shownLines(atOnce);
    EXPECT_EQ(shown, shownLines(minuteByMinute));
    EXPECT_EQ(shown, (std::vector<std::string>{"open Demo #3 9100", "line #lineMins 240,240 94,134",
                                               "line #lineHrs 240,240 188,348"}));
}

}  // namespace
}  // namespace host::play
