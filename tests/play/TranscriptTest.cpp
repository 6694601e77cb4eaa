// The status lines of a transcript: what the status line shows after the word, and the word
// alone once the line was cleared, with no blank after it for a comparison to trip on.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/play/Transcript.h"

namespace host::play {
namespace {

TEST(TranscriptStatusLines, AClearedStatusLineIsTheWordAloneAndAShownOneItsText) {
    const struct {
        const char* why;
        std::vector<std::string> shown;
        std::string lines;
    } cases[] = {
        {"a text", {"open up FILE_DB.DB"}, "status open up FILE_DB.DB\n"},
        {"cleared", {""}, "status\n"},
        {"shown, cleared and shown again", {"arrive, not due to mouse", "", "x"},
         "status arrive, not due to mouse\nstatus\nstatus x\n"},
        {"a blank is a text", {" "}, "status  \n"},
    };
    for (const auto& sample : cases) {
        std::ostringstream printed;
        {
            Transcript transcript(printed);
            for (const std::string& text : sample.shown) transcript.statusChanged(text);
        }
        EXPECT_EQ(printed.str(), sample.lines) << sample.why;
    }
}

}  // namespace
}  // namespace host::play
