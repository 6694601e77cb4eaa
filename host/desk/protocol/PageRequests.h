#pragma once
// The requests the page posts, read from their JSON bodies and checked before anything acts
// on them: a body that is not what its request needs is refused whole.
//
//   /api/input   {"window":9100,"type":"move","x":12.5,"y":40,"page":"p1","seq":7}
//                type move | press | release (x, y; button "left" or "right"; shift) | leave
//                | dblclick (x, y) | wheel (x, y; lines, positive towards the end of the text)
//                | key (key: the browser's key value; shift, ctrl, alt)
//                | text (text: characters typed, composed or dropped, each typed on its own key)
//                | copy | cut | paste (text: the clipboard's text, pasted whole)
//   /api/open    {"form":"Demo #1"}
//   /api/close   {"window":9100}
//   /api/dialog  {"id":3}              closes the information box
//   /api/scale   {"scale":2}           the page's device pixel ratio, 1 or 2
//   /api/active  {"window":9100}       the window the person works in; {"window":null}: none
//   /api/focus   the accessible mirror's (AccessibleRequests.h)
//   /api/layout  the windows as the person left them (DeskLayout.h)
//   /api/record  {"record":true}       starts recording the session into the data directory;
//                                      false stops it

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/api/Geometry.h"
#include "host/desk/protocol/PageState.h"
#include "host/play/KeyNames.h"
#include "host/runtime/Runtime.h"

namespace host::desk {

struct PointerInput {
    enum class Kind { move, press, release, leave, doubleClick, wheel };
    Kind kind = Kind::move;
    Point point;  // on the form's page, in twips
    MouseButton button = MouseButton::left;
    bool shift = false;
    std::int32_t lines = 0;  // a wheel's turn
};

struct KeyInput {
    play::KeyStroke stroke;
};

// Text the browser delivers as text rather than as key presses (composed by an input method,
// a dead key, pasted): the keys that type it, one a character.
struct TextInput {
    std::vector<play::KeyStroke> strokes;
};

// The browser's clipboard events on the page: the page has put the selection on the
// clipboard itself (copy, cut) or hands over the clipboard's text (paste).
struct ClipboardInput {
    enum class Kind { copy, cut, paste };
    Kind kind = Kind::copy;
    std::string text;
};

struct PageInput {
    std::uint16_t window = 0;
    std::variant<PointerInput, KeyInput, TextInput, ClipboardInput> input;
    InputTag tag;
};

// Whether the input answers with the window's selection (PageState::setSelection): all but
// pointer moves, which come too often to answer each.
bool answersWithSelection(const PageInput& input);

// Each gives nothing, with error saying what is wrong, for a body it cannot take.
std::optional<PageInput> readInputRequest(std::string_view body, std::string& error);
std::optional<std::string> readOpenRequest(std::string_view body, std::string& error);
std::optional<std::uint16_t> readCloseRequest(std::string_view body, std::string& error);
std::optional<std::uint64_t> readDialogRequest(std::string_view body, std::string& error);
std::optional<int> readScaleRequest(std::string_view body, std::string& error);
struct ActiveWindowRequest {
    std::optional<std::uint16_t> window;  // none: the person is on the page's own controls
};
std::optional<ActiveWindowRequest> readActiveRequest(std::string_view body, std::string& error);
std::optional<bool> readRecordRequest(std::string_view body, std::string& error);
// What an input method composes in a window, as it changes: {"window":9100,"text":"かな",
// "cursor":1}, its cursor counted in characters (Unicode code points) from the text's start,
// at its end where none is given. A composition empty or without text has ended.
struct ComposingRequest {
    std::uint16_t window = 0;
    std::string text;        // empty: the composition ended
    std::size_t cursor = 0;  // a byte offset in text, at a code point's start
};
// The longest composition taken, in characters: far more than any input method composes.
inline constexpr std::size_t longestComposition = 1000;
std::optional<ComposingRequest> readComposingRequest(std::string_view body, std::string& error);

// A position on the page's picture of a form, in page pixels at scale 1, in twips.
Point twipsOfPagePixels(double x, double y);

}  // namespace host::desk
