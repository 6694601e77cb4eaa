// What the desk takes from a request: the Host header and token, the bodies of the page's
// requests, the page's keys, and the order of a page's pointer moves.

#include <gtest/gtest.h>

#include "host/api/Constants.h"
#include "host/desk/http/AccessToken.h"
#include "host/desk/protocol/InputOrder.h"
#include "host/desk/protocol/PageKeys.h"
#include "host/desk/protocol/PageRequests.h"
#include "host/desk/http/RequestGuard.h"

namespace host::desk {
namespace {

// Hands literal headers, tokens, JSON bodies and browser key names to the desk's readers and
// checks the values or refusals that come back. The body readers return an optional and fill an
// error text, so a good body is asserted before its fields are used, and a bad one must give no
// value; where the text is checked too, it must say something. Key names go through the same kind
// of tables, with the host's key strokes as the expected result. The guard and the readers are
// tried one call at a time, while the input order is one object whose answers depend on the inputs
// it was given before. The token below is the one the guard tests expect to be accepted.
constexpr std::string_view token = "0123456789abcdef0123456789abcdef";

// Searching for the first character outside the lowercase hex digits and finding none shows that
// capitals and separators are absent as well.
TEST(AccessTokenTest, IsThirtyTwoHexDigitsAndDifferentEachTime) {
    const std::string first = makeAccessToken();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(first, makeAccessToken());
}

TEST(RequestGuardTest, TakesOnlyHostHeadersThatNameTheDesk) {
    struct Case {
        std::string bind;
        std::string host;
        bool allowed;
    };
    const Case cases[] = {
        {"127.0.0.1", "127.0.0.1:8040", true},
        {"127.0.0.1", "localhost:8040", true},
        {"127.0.0.1", "LocalHost:8040", true},
        {"127.0.0.1", "127.0.0.1:8041", false},  // another port
        {"127.0.0.1", "127.0.0.1", false},       // no port
        {"127.0.0.1", "", false},
        {"127.0.0.1", "evil.example:8040", false},
        {"127.0.0.1", "localhost.evil.example:8040", false},
        {"127.0.0.1", "127.0.0.1:8040:8040", false},
        {"192.168.1.5", "192.168.1.5:8040", true},  // the address given with --bind
        {"0.0.0.0", "0.0.0.0:8040", false},          // a wildcard is no name
        {"0.0.0.0", "127.0.0.1:8040", true},
    };
    for (const Case& entry : cases) {
        // The bind address is given when the guard is made, so each entry needs a guard of its
        // own; the port stays 8040, which makes 8041 a wrong one.
        RequestGuard guard(std::string(token), 8040, entry.bind);
        EXPECT_EQ(guard.isHostAllowed(entry.host), entry.allowed) << entry.bind << " / " << entry.host;
    }
}

// Query comes first and header second in each call. One right token is enough, from either place.
TEST(RequestGuardTest, TakesTheTokenFromTheQueryOrTheHeader) {
    RequestGuard guard(std::string(token), 8040, "127.0.0.1");
    // Differs from the right token in its last digit only, so a comparison that stopped early
    // would let it through.
    const std::string wrong = "0123456789abcdef0123456789abcdee";
    EXPECT_TRUE(guard.isTokenValid(token, std::nullopt));
    EXPECT_TRUE(guard.isTokenValid(std::nullopt, token));
    // A wrong token in the query does not spoil a right one in the header.
    EXPECT_TRUE(guard.isTokenValid(wrong, token));
    EXPECT_FALSE(guard.isTokenValid(std::nullopt, std::nullopt));
    EXPECT_FALSE(guard.isTokenValid(wrong, std::nullopt));
    // The first 31 characters are a true prefix of the token and still refused; the next line
    // tries the whole token with one character too many.
    EXPECT_FALSE(guard.isTokenValid(token.substr(0, 31), std::nullopt));
    EXPECT_FALSE(guard.isTokenValid(std::string(token) + "0", std::nullopt));
    // Both values are present but empty, which is another case than std::nullopt above: an empty
    // token must not count as a match.
    EXPECT_FALSE(guard.isTokenValid(std::string_view(), std::string_view()));
}

// The page sends pixels and the host counts in twips, 15 to a pixel, so fractions of a pixel have
// to be rounded to whole twips.
TEST(PageRequestsTest, ReadsPointerInputInTwips) {
    std::string error;
    auto press = readInputRequest(
        R"({"window":9100,"type":"press","x":10.5,"y":2,"button":"right","shift":true,"page":"p1","seq":7})", error);
    // An assertion rather than an expectation, because the lines after it dereference the
    // optional. The reader's error is printed when it fails.
    ASSERT_TRUE(press) << error;
    EXPECT_EQ(press->window, 9100);
    EXPECT_EQ(press->tag.page, "p1");
    EXPECT_EQ(press->tag.sequence, 7u);
    // std::get throws when the variant holds another kind of input, so this line also checks that
    // a press was read as pointer input.
    const auto& pointer = std::get<PointerInput>(press->input);
    EXPECT_EQ(pointer.kind, PointerInput::Kind::press);
    EXPECT_EQ(pointer.point, Point(158, 30));  // 10.5 px = 157.5 twips, rounded away from zero
    EXPECT_EQ(pointer.button, MouseButton::right);
    EXPECT_TRUE(pointer.shift);

    // The pointer has left the window, so this request needs no x and y, where a move without y is
    // refused. Page and sequence may be left out too.
    auto leave = readInputRequest(R"({"window":1,"type":"leave"})", error);
    ASSERT_TRUE(leave) << error;
    EXPECT_EQ(std::get<PointerInput>(leave->input).kind, PointerInput::Kind::leave);
    // -1.2 px is exactly -18 twips; 0.04 px is 0.6 twips and rounds up to 1 instead of vanishing.
    EXPECT_EQ(twipsOfPagePixels(-1.2, 0.04), Point(-18, 1));
}

TEST(PageRequestsTest, ReadsKeysAsTheHostsKeys) {
    std::string error;
    auto key = readInputRequest(R"({"window":9100,"type":"key","key":"Tab","shift":true})", error);
    ASSERT_TRUE(key) << error;
    // Tab types nothing, so the stroke's character is empty and only its code and the shift flag
    // say what was pressed.
    EXPECT_EQ(std::get<KeyInput>(key->input).stroke, (play::KeyStroke{VK_Tab, "", true}));
}

TEST(PageRequestsTest, ReadsTextAsTheKeysThatTypeItOneACharacter) {
    std::string error;
    auto text = readInputRequest(R"({"window":9100,"type":"text","text":"caf\u00e9 \u00fc \u20ac"})", error);
    ASSERT_TRUE(text) << error;
    std::vector<std::string> typed;
    for (const play::KeyStroke& stroke : std::get<TextInput>(text->input).strokes) typed.push_back(stroke.character);
    EXPECT_EQ(typed, (std::vector<std::string>{"c", "a", "f", "\xC3\xA9", " ", "\xC3\xBC", " ", "\xE2\x82\xAC"}));
}

// The inputs read here stay in scope to the end, where three of them are asked whether they are
// answered with the window's selection.
TEST(PageRequestsTest, ReadsTheWheelTheDoubleClickAndTheClipboard) {
    std::string error;
    auto wheel = readInputRequest(R"({"window":9100,"type":"wheel","x":2,"y":4,"lines":-6})", error);
    ASSERT_TRUE(wheel) << error;
    const auto& turned = std::get<PointerInput>(wheel->input);
    EXPECT_EQ(turned.kind, PointerInput::Kind::wheel);
    EXPECT_EQ(turned.point, Point(30, 60));
    // The sign gives the direction of the turn and has to survive the reading.
    EXPECT_EQ(turned.lines, -6);

    // Unlike a press, a double click is read without a button.
    auto twice = readInputRequest(R"({"window":9100,"type":"dblclick","x":2,"y":4})", error);
    ASSERT_TRUE(twice) << error;
    EXPECT_EQ(std::get<PointerInput>(twice->input).kind, PointerInput::Kind::doubleClick);

    auto paste = readInputRequest(R"({"window":9100,"type":"paste","text":"two\nlines é"})", error);
    ASSERT_TRUE(paste) << error;
    EXPECT_EQ(std::get<ClipboardInput>(paste->input).kind, ClipboardInput::Kind::paste);
    // A paste may hold a line break, which a request of type text may not. The é stands in the
    // body as plain UTF-8 and comes out as the same two bytes.
    EXPECT_EQ(std::get<ClipboardInput>(paste->input).text, "two\nlines \xC3\xA9");
    // A NUL the JSON escapes reaches no text of the host: it is pasted as a space.
    auto withNul = readInputRequest(R"({"window":9100,"type":"paste","text":"a\u0000b"})", error);
    ASSERT_TRUE(withNul) << error;
    EXPECT_EQ(std::get<ClipboardInput>(withNul->input).text, "a b");
    // A cut names only its window, whereas a paste without text is refused.
    auto cut = readInputRequest(R"({"window":9100,"type":"cut"})", error);
    ASSERT_TRUE(cut) << error;
    EXPECT_EQ(std::get<ClipboardInput>(cut->input).kind, ClipboardInput::Kind::cut);

    auto control = readInputRequest(R"({"window":9100,"type":"key","key":"z","ctrl":true})", error);
    ASSERT_TRUE(control) << error;
    // The key code is the capital letter even for a small z, while the character stays as the
    // browser gave it. The last flag is Ctrl, the one before it Shift.
    EXPECT_EQ(std::get<KeyInput>(control->input).stroke, (play::KeyStroke{'Z', "z", false, true}));

    // Only pointer moves go unanswered by the window's selection.
    auto move = readInputRequest(R"({"window":9100,"type":"move","x":2,"y":4})", error);
    ASSERT_TRUE(move) << error;
    EXPECT_FALSE(answersWithSelection(*move));
    EXPECT_TRUE(answersWithSelection(*wheel));
    EXPECT_TRUE(answersWithSelection(*control));
    EXPECT_TRUE(answersWithSelection(*paste));
}

TEST(PageRequestsTest, RefusesWhatIsNotARequestOfThePage) {
    // From the fourth body on, each one is a readable request but for a single fault, so a body
    // that gets through points at the rule that was lost. 70000 is above 65535, the largest 16-bit
    // handle, and the last page name is 34 characters long.
    const char* bodies[] = {
        "",
        "not json",
        "[1,2]",
        R"({"type":"move","x":1,"y":1})",                       // no window
        R"({"window":-1,"type":"move","x":1,"y":1})",           // not a window handle
        R"({"window":70000,"type":"move","x":1,"y":1})",        // beyond 16 bits
        R"({"window":"9100","type":"move","x":1,"y":1})",       // a text, not a number
        R"({"window":9100.5,"type":"move","x":1,"y":1})",
        R"({"window":9100,"type":"drag","x":1,"y":1})",         // unknown type
        R"({"window":9100,"x":1,"y":1})",                       // no type
        R"({"window":9100,"type":"move","x":1})",               // no y
        R"({"window":9100,"type":"move","x":"1","y":1})",
        R"({"window":9100,"type":"move","x":1e9,"y":1})",       // no place on any form
        R"({"window":9100,"type":"press","x":1,"y":1})",        // no button
        R"({"window":9100,"type":"press","x":1,"y":1,"button":"middle"})",
        R"({"window":9100,"type":"key"})",
        R"({"window":9100,"type":"key","key":"F5"})",           // a key the host does not take
        R"({"window":9100,"type":"key","key":"Shift"})",
        R"({"window":9100,"type":"key","key":"ab"})",
        R"({"window":9100,"type":"key","key":"\u0007"})",
        R"({"window":9100,"type":"wheel","x":1,"y":1})",        // no lines
        R"({"window":9100,"type":"wheel","x":1,"y":1,"lines":1.5})",
        R"({"window":9100,"type":"wheel","x":1,"y":1,"lines":99999999})",
        R"({"window":9100,"type":"dblclick"})",                 // no place
        R"({"window":9100,"type":"paste"})",                    // no text
        R"({"window":9100,"type":"paste","text":7})",
        R"({"window":9100,"type":"text"})",
        R"({"window":9100,"type":"text","text":""})",
        R"({"window":9100,"type":"text","text":7})",
        R"({"window":9100,"type":"text","text":"two\nlines"})",  // a line break is a key, not text
        R"({"window":9100,"type":"text","text":"tab\there"})",
        R"({"window":9100,"type":"leave","page":"has space"})",
        R"({"window":9100,"type":"leave","page":"p","seq":-3})",
        R"({"window":9100,"type":"leave","page":"0123456789012345678901234567890123"})",
    };
    for (const char* body : bodies) {
        // Declared inside the loop so that it starts empty for each body; a message left by an
        // earlier refusal could otherwise pass for this one's.
        std::string error;
        EXPECT_FALSE(readInputRequest(body, error)) << body;
        EXPECT_FALSE(error.empty()) << body;
    }
}

TEST(PageRequestsTest, ReadsTheOtherRequestsAndRefusesTheirFaults) {
    std::string error;
    // Comparing the optional with a plain value fails both when nothing was read and when
    // something else was, so no separate assertion is needed.
    EXPECT_EQ(readOpenRequest(R"({"form":"Demo #1"})", error), "Demo #1");
    EXPECT_FALSE(readOpenRequest(R"({"form":""})", error));
    EXPECT_FALSE(readOpenRequest(R"({"form":3})", error));
    EXPECT_EQ(readCloseRequest(R"({"window":9101})", error), 9101);
    EXPECT_FALSE(readCloseRequest(R"({})", error));
    EXPECT_EQ(readDialogRequest(R"({"id":4})", error), 4u);
    EXPECT_FALSE(readDialogRequest(R"({"id":"4"})", error));
    EXPECT_EQ(readScaleRequest(R"({"scale":2})", error), 2);
    // Whole numbers on either side of what is allowed, a fraction, and a body without the scale at
    // all.
    for (const char* body : {R"({"scale":0})", R"({"scale":3})", R"({"scale":1.5})", R"({})"})
        EXPECT_FALSE(readScaleRequest(body, error)) << body;

    auto active = readActiveRequest(R"({"window":9102})", error);
    ASSERT_TRUE(active) << error;
    EXPECT_EQ(active->window, 9102);
    // A null window is a valid request saying that no window is active. The outer optional is
    // therefore filled and the one inside it empty.
    active = readActiveRequest(R"({"window":null})", error);
    ASSERT_TRUE(active) << error;
    EXPECT_FALSE(active->window) << "no window active";
    // Leaving the window out is not the same as null: it is refused, as are a text, a negative
    // number and a body that is no object.
    for (const char* body : {R"({})", R"({"window":"9102"})", R"({"window":-1})", R"([9102])"})
        EXPECT_FALSE(readActiveRequest(body, error)) << body;
}

// The composition's cursor comes in characters and goes to the host as a byte offset: "かな"
// is three bytes a character.
TEST(PageRequestsTest, ReadsACompositionWithItsCursorAsAByteOffset) {
    struct Case {
        const char* name;
        const char* body;
        const char* text;
        // The expected offset in bytes, not the number of characters that the body gives.
        std::size_t cursor;
    };
    const Case cases[] = {
        {"cursor inside", R"({"window":9100,"text":"\u304b\u306a","cursor":1})", "\xE3\x81\x8B\xE3\x81\xAA", 3},
        {"cursor at the start", R"({"window":9100,"text":"ab","cursor":0})", "ab", 0},
        {"no cursor: at the end", R"({"window":9100,"text":"\u304b\u306a"})", "\xE3\x81\x8B\xE3\x81\xAA", 6},
        {"an emoji beyond the basic plane is one character", R"({"window":9100,"text":"\ud83d\ude00x","cursor":1})",
         "\xF0\x9F\x98\x80x", 4},
        {"no text: ended", R"({"window":9100})", "", 0},
        {"an empty text: ended", R"({"window":9100,"text":"","cursor":0})", "", 0},
        {"a null text: ended", R"({"window":9100,"text":null})", "", 0},
    };
    for (const Case& entry : cases) {
        std::string error;
        const std::optional<ComposingRequest> composing = readComposingRequest(entry.body, error);
        ASSERT_TRUE(composing) << entry.name << ": " << error;
        EXPECT_EQ(composing->window, 9100) << entry.name;
        EXPECT_EQ(composing->text, entry.text) << entry.name;
        EXPECT_EQ(composing->cursor, entry.cursor) << entry.name;
    }
}

TEST(PageRequestsTest, RefusesACompositionThatIsNoTextAtTheCursor) {
    struct Case {
        const char* name;
        std::string body;
        // A piece of the message the reader must give, which shows that the body was refused for
        // the fault meant and not for another.
        const char* error;
    };
    // Cursor 3 is one past the end of a text of two characters. The lone surrogate has no UTF-8
    // form, and \xC3 opens a two-byte character that \x28 cannot complete, so both fail as JSON
    // before the text is looked at.
    const Case cases[] = {
        {"no window", R"({"text":"a"})", "window"},
        {"a text that is no string", R"({"window":9100,"text":["a"]})", "text is a string"},
        {"a line break", R"({"window":9100,"text":"a\nb"})", "control character"},
        {"a NUL", R"({"window":9100,"text":"a\u0000"})", "control character"},
        {"a cursor past the end", R"({"window":9100,"text":"ab","cursor":3})", "cursor"},
        {"a negative cursor", R"({"window":9100,"text":"ab","cursor":-1})", "cursor"},
        {"a cursor that is no whole number", R"({"window":9100,"text":"ab","cursor":1.5})", "cursor"},
        {"a cursor that is a string", R"({"window":9100,"text":"ab","cursor":"1"})", "cursor"},
        {"a lone surrogate", R"({"window":9100,"text":"\ud800"})", "JSON"},
        {"bytes that are no UTF-8", "{\"window\":9100,\"text\":\"\xC3\x28\"}", "JSON"},
        {"longer than an input method composes",
         R"({"window":9100,"text":")" + std::string(longestComposition + 1, 'a') + R"("})", "longer than"},
    };
    for (const Case& entry : cases) {
        std::string error;
        EXPECT_FALSE(readComposingRequest(entry.body, error)) << entry.name;
        EXPECT_NE(error.find(entry.error), std::string::npos) << entry.name << ": " << error;
    }
    std::string error;
    // Together with the last case above this pins the limit from both sides: the longest length is
    // taken, one more character is refused.
    EXPECT_TRUE(readComposingRequest(R"({"window":9100,"text":")" + std::string(longestComposition, 'a') + R"("})", error))
        << "as long as it may be: " << error;
}

TEST(PageKeysTest, NamedKeysAndPrintableCharactersBecomeTheHostsKeys) {
    struct Case {
        std::string_view key;
        KeyModifiers held;
        play::KeyStroke stroke;
    };
    // The first flag is Shift and the second Ctrl, the order in which a stroke has them after its
    // code and character.
    const KeyModifiers shift{true, false, false};
    const KeyModifiers control{false, true, false};
    // Letters and digits take their capital or digit as the code, with the character kept as
    // given, so "a" and "A" share a code and differ in character and shift. A named key has no
    // character, but the space bar has both.
    const Case cases[] = {
        {"Enter", {}, {VK_Return, "", false}},
        {" ", {}, {VK_Space, " ", false}},
        {"Tab", shift, {VK_Tab, "", true}},
        {"ArrowLeft", {}, {VK_Left, "", false}},
        {"ArrowRight", {}, {VK_Right, "", false}},
        {"ArrowUp", {}, {VK_Up, "", false}},
        {"ArrowDown", {}, {VK_Down, "", false}},
        {"Escape", {}, {VK_Escape, "", false}},
        {"F1", {}, {VK_F1, "", false}},
        {"Backspace", {}, {VK_Back, "", false}},
        {"Delete", {}, {VK_Delete, "", false}},
        {"PageUp", {}, {VK_PageUp, "", false}},
        {"PageDown", shift, {VK_PageDown, "", true}},
        {"Home", {true, true, false}, {VK_Home, "", true, true}},
        {"a", {}, {'A', "a", false}},
        {"A", shift, {'A', "A", true}},
        {"z", control, {'Z', "z", false, true}},
        {"Z", {true, true, false}, {'Z', "Z", true, true}},  // Ctrl+Shift+Z: the browser gives the capital
        {"7", {}, {'7', "7", false}},
        {"?", shift, {191, "?", true}},
        {"\xC3\xA9", {}, {0, "\xC3\xA9", false}},  // é: typed on a key without a code
    };
    for (const Case& entry : cases) {
        auto stroke = keyOfPage(entry.key, entry.held);
        ASSERT_TRUE(stroke) << entry.key;
        EXPECT_EQ(*stroke, entry.stroke) << entry.key;
    }
    // Modifiers alone, named keys the host has no use for, and two characters at once give no
    // stroke. The bare escape character is refused although the key named "Escape" is taken.
    for (std::string_view other : {"", "Shift", "Control", "F5", "Insert", "ab", "\x1b"})
        EXPECT_FALSE(keyOfPage(other, {})) << other;
}

// Place, button and shift are the same for every input made here, so page, sequence and kind alone
// can decide the outcome.
PageInput inputOfPage(std::string page, std::uint64_t sequence, PointerInput::Kind kind) {
    PageInput input;
    input.window = 9100;
    input.tag = {std::move(page), sequence};
    input.input = PointerInput{kind, Point(0, 0), MouseButton::left, false};
    return input;
}

TEST(InputOrderTest, DropsOnlyMovesOvertakenByALaterInputOfTheSamePage) {
    using Kind = PointerInput::Kind;
    // One object takes all the inputs in the order they arrive, and each expectation builds on
    // those before it; moving a line changes what the later ones mean.
    InputOrder order;
    EXPECT_FALSE(order.isStale(inputOfPage("p1", 1, Kind::move)));
    // Sequence 2 is skipped here and arrives late on the next line, when the page has already
    // reached 3.
    EXPECT_FALSE(order.isStale(inputOfPage("p1", 3, Kind::press)));
    EXPECT_TRUE(order.isStale(inputOfPage("p1", 2, Kind::move)));      // the press came first
    // Sequences are compared within one page: p2 starts at 2 although p1 stands at 3.
    EXPECT_FALSE(order.isStale(inputOfPage("p2", 2, Kind::move)));     // another page
    EXPECT_FALSE(order.isStale(inputOfPage("p1", 2, Kind::release)));  // never a press or release
    // A move numbered above everything seen from its page is still taken after the late ones.
    EXPECT_FALSE(order.isStale(inputOfPage("p1", 4, Kind::move)));
    EXPECT_FALSE(order.isStale(inputOfPage("", 0, Kind::move)));       // untagged input is taken
}

}  // namespace
}  // namespace host::desk
