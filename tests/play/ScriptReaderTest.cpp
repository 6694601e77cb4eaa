// Reading script lines: what is skipped, what a command and its argument are.

#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <ostream>

#include "host/play/ScriptReader.h"

namespace host::play {
namespace {

// Checks script reading at three levels: readScriptLine on one line, readScript on a whole stream,
// and ScriptReader, which gives its directives through readDirectives and then its commands
// through next until that returns null. The LineCase rows fix how a line splits into command,
// argument and rawArgument, or yields nothing. The stream tests fix the line numbers, the place
// where directives end and how far the stream has been read. The ByteOrderMarkCase rows run one
// check over scripts that begin with the mark, and a last test puts the mark on the second line.
struct LineCase {
    std::string line;
    bool isCommand;
    std::string command;
    std::string argument;
    std::string rawArgument;
    // The case as a failing test names it.
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }
};

class ScriptLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ScriptLineTest, SplitsCommandAndArgument) {
    const LineCase& example = GetParam();
    auto line = readScriptLine(7, example.line);
    // Stops the case on a mismatch, so that past the return below the line is known to hold a
    // value and may be dereferenced.
    ASSERT_EQ(line.has_value(), example.isCommand) << example.line;
    if (!line) return;
    EXPECT_EQ(line->number, 7);
    EXPECT_EQ(line->command, example.command);
    EXPECT_EQ(line->argument, example.argument);
    EXPECT_EQ(line->rawArgument, example.rawArgument);
}

// The blank rows and the "#" rows give no command, with or without a blank after the "#". One
// blank parts command and argument: "type  two blanks " leaves " two blanks " as rawArgument, and
// argument is the same text without its outer blanks. A closing "\r" belongs to neither, as "wait
// 500\r" shows.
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
    // Of five lines the comment and the blank one give no command but are still counted, so the
    // first command has number 3. The text loses its "\r" but keeps its leading blanks.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].text, "open ovx_Base");
    EXPECT_EQ(lines[1].number, 4);
    EXPECT_EQ(lines[1].text, "  key Enter");
    EXPECT_EQ(lines[2].number, 5);
    EXPECT_EQ(lines[2].command, "close");
}

// The directives stand before the first command and are read there; one after it comes to the
// session as a line it cannot carry out rather than being lost unseen.
TEST(ScriptReaderTest, ReadsTheDirectivesBeforeTheFirstCommandAndNamesALateOne) {
    std::istringstream script("# recorded\n#! now 2026-12-22T07:30:00\n#! windows 9102\nopen ovx_Base\n#! data x\nclose\n");
    ScriptReader reader(script);
    std::string error;
    const ScriptDirectives directives = reader.readDirectives(error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(directives.now, "2026-12-22T07:30:00");
    EXPECT_EQ(directives.firstWindowHandle, 9102);
    EXPECT_FALSE(directives.data) << "read after the first command";

    std::vector<std::pair<int, std::string>> commands;
    while (const ScriptLine* line = reader.next()) commands.emplace_back(line->number, line->command);
    const std::vector<std::pair<int, std::string>> expected{{4, "open"}, {5, std::string(lateDirective)}, {6, "close"}};
    EXPECT_EQ(commands, expected);
    EXPECT_FALSE(reader.failed());
}

// A script ends at the end of its input, so a reader never runs ahead of the lines it was given:
// each next() takes one line more from the stream, no further.
TEST(ScriptReaderTest, ReadsNoFurtherThanTheLineItGives) {
    std::istringstream script("open ovx_Base\n\n# note\nclick #ovx501_02\nclose\n");
    ScriptReader reader(script);
    ASSERT_NE(reader.next(), nullptr);
    // "open ovx_Base" is 13 characters and its line end makes 14.
    EXPECT_EQ(script.tellg(), std::streampos(14)) << "only the first line is taken";
    ASSERT_NE(reader.next(), nullptr);
    EXPECT_EQ(script.tellg(), std::streampos(39));
}

struct ByteOrderMarkCase {
    const char* name;
    std::string script;
    int firstNumber;        // the first command's line number
    std::optional<std::string> now;
    // The case as a failing test names it.
    friend void PrintTo(const ByteOrderMarkCase& c, std::ostream* os) { *os << c.name; }
};

class ByteOrderMarkTest : public testing::TestWithParam<ByteOrderMarkCase> {};

TEST_P(ByteOrderMarkTest, IsDroppedBeforeTheFirstLineOnly) {
    const ByteOrderMarkCase& example = GetParam();
    std::istringstream script(example.script);
    ScriptReader reader(script);
    std::string error;
    // Asked for first even where a script has no directives; next() below must then give the first
    // command all the same.
    EXPECT_EQ(reader.readDirectives(error).now, example.now);
    EXPECT_EQ(error, "");
    const ScriptLine* line = reader.next();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->number, example.firstNumber);
    EXPECT_EQ(line->command, "open");
    EXPECT_EQ(line->argument, "ovx_Base");
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ByteOrderMarkTest,
    testing::Values(ByteOrderMarkCase{"BeforeACommand", "\xEF\xBB\xBFopen ovx_Base\n", 1, std::nullopt},
                    ByteOrderMarkCase{"BeforeAComment", "\xEF\xBB\xBF# a session\nopen ovx_Base\n", 2, std::nullopt},
                    ByteOrderMarkCase{"BeforeADirective", "\xEF\xBB\xBF#! now 2026-12-22T07:30:00\r\nopen ovx_Base\r\n", 2,
                                      "2026-12-22T07:30:00"},
                    ByteOrderMarkCase{"BeforeABlankLine", "\xEF\xBB\xBF\n  open ovx_Base\n", 2, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptReaderTest, AByteOrderMarkOnALaterLineStaysInTheLine) {
    // The literal is split after \xBF because a hex escape takes in all hex digits that follow,
    // and the "c" of "close" is one.
    std::istringstream script("open ovx_Base\n\xEF\xBB\xBF" "close\n");
    const auto lines = readScript(script);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].command, "\xEF\xBB\xBF" "close") << "only the script's start may carry the mark";
}

}  // namespace
}  // namespace host::play
