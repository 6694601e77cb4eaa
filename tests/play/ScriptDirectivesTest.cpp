// The directives a script starts with (`#! now ...`): read where they stand, comments to every
// other reader, and a directive that cannot be read is named.

#include <gtest/gtest.h>

#include <sstream>
#include <ostream>

#include "host/play/ScriptDirectives.h"
#include "host/play/ScriptReader.h"
#include "host/play/StartTime.h"

namespace host::play {
namespace {

// Feeds script text to readScriptDirectives and checks the fields it fills and the error text it
// hands back. directivesOf puts the text in a string stream of its own, so a test that also wants
// the commands opens a second stream on the same text. The table of bad directives expects the
// offending line quoted whole in the error. The last test stands apart from directives: it takes
// start times through readStartTime and back through startTimeText.
ScriptDirectives directivesOf(const std::string& script, std::string& error) {
    std::istringstream input(script);
    return readScriptDirectives(input, error);
}

TEST(ScriptDirectivesTest, ReadsEachDirectiveAndLeavesTheCommandsAlone) {
    // The now line ends in "\r\n" and the others in "\n"; the value expected below has no "\r", so
    // the line end must not become part of it.
    const std::string script =
        "# A session recorded by olva desk.\n#! now 2026-12-22T07:30:00\r\n#! data session.play.data\n"
        "#! forms build/forms\n#! forms /opt/forms\n#! windows 9102\nopen ovx_Base\n# a comment\nwait 250\n";
    std::string error;
    const ScriptDirectives directives = directivesOf(script, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(directives.now, "2026-12-22T07:30:00");
    EXPECT_EQ(directives.data, "session.play.data");
    EXPECT_EQ(directives.firstWindowHandle, 9102);
    EXPECT_EQ(directives.forms, (std::vector<std::string>{"build/forms", "/opt/forms"})) << "each folder, in order";

    std::istringstream input(script);
    const auto lines = readScript(input);
    ASSERT_EQ(lines.size(), 2u) << "directives are comments to the script reader";
    EXPECT_EQ(lines[0].text, "open ovx_Base");
}

TEST(ScriptDirectivesTest, AScriptWithoutDirectivesHasNone) {
    std::string error;
    const ScriptDirectives directives = directivesOf("open Demo #3\n#!now without its blank is a comment\n", error);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(directives.now);
    EXPECT_FALSE(directives.data);
    EXPECT_FALSE(directives.firstWindowHandle);
}

struct BadDirective {
    const char* name;
    const char* line;
    // The case as a failing test names it.
    friend void PrintTo(const BadDirective& c, std::ostream* os) { *os << c.name; }
};

class UnreadableDirectiveTest : public ::testing::TestWithParam<BadDirective> {};

TEST_P(UnreadableDirectiveTest, IsNamed) {
    std::string error;
    // The bad line stands after a command, so naming it takes a read past the first command, where
    // ScriptReader::readDirectives stops.
    directivesOf(std::string("open ovx_Base\n") + GetParam().line + "\n", error);
    EXPECT_EQ(error, std::string("cannot read the directive: ") + GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Directives, UnreadableDirectiveTest,
                         ::testing::Values(BadDirective{"UnknownName", "#! speed 2"},
                                           BadDirective{"WindowsNoNumber", "#! windows many"},
                                           BadDirective{"WindowsTooLarge", "#! windows 70000"},
                                           BadDirective{"DataEmpty", "#! data"},
                                           BadDirective{"FormsEmpty", "#! forms"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartTimeTextTest, WritesWhatReadStartTimeReads) {
    for (const char* text : {"2026-12-22T07:30:00", "1994-05-18T10:20:30", "2000-02-29T23:59:59", "1970-01-01T00:00:00"}) {
        auto moment = readStartTime(text);
        // moment is an optional: this asks whether the text was read, not whether the value is
        // nonzero, which matters for 1970-01-01T00:00:00.
        ASSERT_TRUE(moment) << text;
        EXPECT_EQ(startTimeText(*moment), text);
        // Moments count milliseconds, so 07:30:00 plus 999 is still within its second; rounding to
        // the nearest would write 07:30:01.
        EXPECT_EQ(startTimeText(*moment + 999), text) << "the second below";
    }
}

}  // namespace
}  // namespace host::play
