// Reading script lines: what is skipped, what a command and its argument are.

#include <sstream>

#include <gtest/gtest.h>

#include "host/play/ScriptReader.h"

namespace host::play {
namespace {

// Checks how one script line is split into command and argument, and how a whole script is read
// into numbered lines. Each LineCase is passed to readScriptLine, which returns nothing for a line
// to be skipped; the fields after isCommand matter only when a command is expected. The last test
// runs readScript over several lines, where skipped ones must still count towards the numbers.
struct LineCase {
    std::string line;
    bool isCommand;
    std::string command;
    std::string argument;
    std::string rawArgument;
};

class ScriptLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ScriptLineTest, SplitsCommandAndArgument) {
    const LineCase& example = GetParam();
    auto line = readScriptLine(7, example.line);
    ASSERT_EQ(line.has_value(), example.isCommand) << example.line;
    // A skipped line has no fields to compare, and the assertion above has already confirmed that
    // it should be skipped.
    if (!line) return;
    // The number passed in must come back unchanged; 7 has no meaning of its own.
    EXPECT_EQ(line->number, 7);
    EXPECT_EQ(line->command, example.command);
    EXPECT_EQ(line->argument, example.argument);
    EXPECT_EQ(line->rawArgument, example.rawArgument);
}

// The raw argument loses only the one blank after the command: "type  two blanks " gives " two
// blanks " raw and "two blanks" trimmed. A carriage return at the end belongs to neither. A line
// starting with # is a comment even with no blank after it, so "#ovx001" is skipped.
INSTANTIATE_TEST_SUITE_P(Lines, ScriptLineTest,
                         testing::Values(LineCase{"", false, "", "", ""},
                                         LineCase{"   ", false, "", "", ""},
                                         LineCase{"\r", false, "", "", ""},
                                         LineCase{"# press #ovx001", false, "", "", ""},
                                         LineCase{"#ovx001", false, "", "", ""},
                                         LineCase{"close", true, "close", "", ""},
                                         LineCase{"press #ovx502_03", true, "press", "#ovx502_03", "#ovx502_03"},
                                         LineCase{"open Demo #1", true, "open", "Demo #1", "Demo #1"},
                                         LineCase{"click \"dec to hex\"  ", true, "click", "\"dec to hex\"",
                                                  "\"dec to hex\"  "},
                                         LineCase{"type  two blanks ", true, "type", "two blanks", " two blanks "},
                                         LineCase{"wait 500\r", true, "wait", "500", "500"},
                                         LineCase{"  hover none", true, "hover", "none", "none"}));

TEST(ScriptReaderTest, KeepsLineNumbersAndTheLineAsWritten) {
    std::istringstream script("# a session\n\nopen ovx_Base\r\n  key Enter\nclose");
    auto lines = readScript(script);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].text, "open ovx_Base");
    EXPECT_EQ(lines[1].number, 4);
    // The text keeps its leading blanks, although the command is found behind them; the line
    // before shows that a carriage return is not kept.
    EXPECT_EQ(lines[1].text, "  key Enter");
    EXPECT_EQ(lines[2].number, 5);
    EXPECT_EQ(lines[2].command, "close");
}

}  // namespace
}  // namespace host::play
