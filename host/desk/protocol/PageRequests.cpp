#include "host/desk/protocol/PageRequests.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "host/desk/protocol/PageKeys.h"
#include "host/runtime/text/UnicodeText.h"

namespace host::desk {

namespace {

using nlohmann::json;

// Farther than any form reaches; beyond it a position is a fault, not a place.
constexpr double farthestPixel = 100'000;
// More than any wheel turns in one event.
constexpr std::int64_t mostWheelLines = 10'000;
constexpr std::size_t longestPageName = 32;

std::optional<json> readObject(std::string_view body, std::string& error) {
    json value = json::parse(body, nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        error = "the body is no JSON object";
        return std::nullopt;
    }
    return value;
}

bool hasType(const json& value, json::value_t type) {
    switch (type) {
    case json::value_t::number_unsigned: return value.is_number_integer();  // signed or not
    case json::value_t::number_float: return value.is_number();             // any number
    default: return value.type() == type;
    }
}

// A member of the object: missing or of another type gives nothing.
const json* member(const json& object, const char* name, json::value_t type) {
    auto found = object.find(name);
    if (found == object.end() || !hasType(*found, type)) return nullptr;
    return &*found;
}

std::optional<std::uint64_t> wholeNumber(const json& object, const char* name, std::uint64_t largest) {
    const json* value = member(object, name, json::value_t::number_unsigned);
    if (value == nullptr) return std::nullopt;
    if (value->is_number_unsigned()) {
        auto number = value->get<std::uint64_t>();
        return number <= largest ? std::optional(number) : std::nullopt;
    }
    auto number = value->get<std::int64_t>();
    if (number < 0 || static_cast<std::uint64_t>(number) > largest) return std::nullopt;
    return static_cast<std::uint64_t>(number);
}

std::optional<double> pixel(const json& object, const char* name) {
    const json* value = member(object, name, json::value_t::number_float);
    if (value == nullptr) return std::nullopt;
    auto number = value->get<double>();
    if (!std::isfinite(number) || std::fabs(number) > farthestPixel) return std::nullopt;
    return number;
}

std::optional<std::string> text(const json& object, const char* name) {
    const json* value = member(object, name, json::value_t::string);
    if (value == nullptr) return std::nullopt;
    return value->get<std::string>();
}

bool flag(const json& object, const char* name) {
    const json* value = member(object, name, json::value_t::boolean);
    return value != nullptr && value->get<bool>();
}

std::optional<std::uint16_t> windowOf(const json& object, std::string& error) {
    auto window = wholeNumber(object, "window", std::numeric_limits<std::uint16_t>::max());
    if (!window) error = "no window";
    return window ? std::optional(static_cast<std::uint16_t>(*window)) : std::nullopt;
}

bool isPageName(std::string_view name) {
    if (name.size() > longestPageName) return false;
    for (char character : name) {
        const bool plain = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
                           (character >= '0' && character <= '9') || character == '-' || character == '_';
        if (!plain) return false;
    }
    return true;
}

// The page's tag on the input; both parts are optional, a malformed one is a fault.
bool readTag(const json& object, InputTag& tag, std::string& error) {
    if (object.contains("page")) {
        auto page = text(object, "page");
        if (!page || !isPageName(*page)) {
            error = "a page name is up to 32 letters, digits, - and _";
            return false;
        }
        tag.page = *page;
    }
    if (object.contains("seq")) {
        auto sequence = wholeNumber(object, "seq", std::numeric_limits<std::uint64_t>::max());
        if (!sequence) {
            error = "seq is a whole number";
            return false;
        }
        tag.sequence = *sequence;
    }
    return true;
}

std::optional<PointerInput> readPointer(const json& object, PointerInput::Kind kind, std::string& error) {
    PointerInput pointer;
    pointer.kind = kind;
    if (kind == PointerInput::Kind::leave) return pointer;
    auto x = pixel(object, "x");
    auto y = pixel(object, "y");
    if (!x || !y) {
        error = "x and y are numbers of page pixels";
        return std::nullopt;
    }
    pointer.point = twipsOfPagePixels(*x, *y);
    if (kind == PointerInput::Kind::move || kind == PointerInput::Kind::doubleClick) return pointer;
    if (kind == PointerInput::Kind::wheel) {
        const json* lines = member(object, "lines", json::value_t::number_unsigned);
        const std::int64_t turned = lines != nullptr ? lines->get<std::int64_t>() : 0;
        if (lines == nullptr || turned < -mostWheelLines || turned > mostWheelLines) {
            error = "lines is a whole number of lines the wheel turned";
            return std::nullopt;
        }
        pointer.lines = static_cast<std::int32_t>(turned);
        return pointer;
    }
    auto button = text(object, "button");
    if (!button || (*button != "left" && *button != "right")) {
        error = "button is left or right";
        return std::nullopt;
    }
    pointer.button = *button == "left" ? MouseButton::left : MouseButton::right;
    pointer.shift = flag(object, "shift");
    return pointer;
}

std::optional<KeyInput> readKey(const json& object, std::string& error) {
    auto key = text(object, "key");
    if (!key) {
        error = "no key";
        return std::nullopt;
    }
    auto stroke = keyOfPage(*key, {flag(object, "shift"), flag(object, "ctrl"), flag(object, "alt")});
    if (!stroke) {
        error = "the desk takes no key " + *key;
        return std::nullopt;
    }
    return KeyInput{*stroke};
}

std::optional<ClipboardInput> readClipboard(const json& object, ClipboardInput::Kind kind, std::string& error) {
    ClipboardInput clipboard;
    clipboard.kind = kind;
    if (kind != ClipboardInput::Kind::paste) return clipboard;
    auto pasted = text(object, "text");
    if (!pasted) {
        error = "a paste needs its text";
        return std::nullopt;
    }
    // Text from outside: a NUL ("\u0000" in the request) becomes a space, as in every text the host takes in.
    clipboard.text = host::validUtf8(*pasted);
    return clipboard;
}

// Line breaks and other control characters are keys of their own, never text.
std::optional<TextInput> readText(const json& object, std::string& error) {
    auto typed = text(object, "text");
    if (!typed || typed->empty()) {
        error = "no text";
        return std::nullopt;
    }
    TextInput input{play::keysTyping(*typed)};
    for (const play::KeyStroke& stroke : input.strokes) {
        if (isControlCharacter(stroke.character)) {
            error = "text holds a control character";
            return std::nullopt;
        }
    }
    return input;
}

}  // namespace

bool answersWithSelection(const PageInput& input) {
    const auto* pointer = std::get_if<PointerInput>(&input.input);
    return pointer == nullptr || pointer->kind != PointerInput::Kind::move;
}

Point twipsOfPagePixels(double x, double y) {
    return Point(static_cast<std::int32_t>(std::lround(x * twipsPerPixel)),
                 static_cast<std::int32_t>(std::lround(y * twipsPerPixel)));
}

std::optional<PageInput> readInputRequest(std::string_view body, std::string& error) {
    auto object = readObject(body, error);
    if (!object) return std::nullopt;
    PageInput input;
    auto window = windowOf(*object, error);
    if (!window) return std::nullopt;
    input.window = *window;
    if (!readTag(*object, input.tag, error)) return std::nullopt;

    auto type = text(*object, "type");
    if (!type) {
        error = "no type";
        return std::nullopt;
    }
    struct PointerType {
        std::string_view name;
        PointerInput::Kind kind;
    };
    constexpr PointerType pointerTypes[] = {{"move", PointerInput::Kind::move},
                                            {"press", PointerInput::Kind::press},
                                            {"release", PointerInput::Kind::release},
                                            {"leave", PointerInput::Kind::leave},
                                            {"dblclick", PointerInput::Kind::doubleClick},
                                            {"wheel", PointerInput::Kind::wheel}};
    for (const PointerType& pointerType : pointerTypes) {
        if (*type != pointerType.name) continue;
        auto pointer = readPointer(*object, pointerType.kind, error);
        if (!pointer) return std::nullopt;
        input.input = *pointer;
        return input;
    }
    if (*type == "key") {
        auto key = readKey(*object, error);
        if (!key) return std::nullopt;
        input.input = *key;
        return input;
    }
    if (*type == "text") {
        auto typed = readText(*object, error);
        if (!typed) return std::nullopt;
        input.input = std::move(*typed);
        return input;
    }
    struct ClipboardType {
        std::string_view name;
        ClipboardInput::Kind kind;
    };
    constexpr ClipboardType clipboardTypes[] = {{"copy", ClipboardInput::Kind::copy},
                                                {"cut", ClipboardInput::Kind::cut},
                                                {"paste", ClipboardInput::Kind::paste}};
    for (const ClipboardType& clipboardType : clipboardTypes) {
        if (*type != clipboardType.name) continue;
        auto clipboard = readClipboard(*object, clipboardType.kind, error);
        if (!clipboard) return std::nullopt;
        input.input = std::move(*clipboard);
        return input;
    }
    error = "unknown input type " + *type;
    return std::nullopt;
}

std::optional<std::string> readOpenRequest(std::string_view body, std::string& error) {
    auto object = readObject(body, error);
    if (!object) return std::nullopt;
    auto form = text(*object, "form");
    if (!form || form->empty()) error = "no form";
    return form && !form->empty() ? form : std::nullopt;
}

std::optional<std::uint16_t> readCloseRequest(std::string_view body, std::string& error) {
    auto object = readObject(body, error);
    if (!object) return std::nullopt;
    return windowOf(*object, error);
}

std::optional<std::uint64_t> readDialogRequest(std::string_view body, std::string& error) {
    auto object = readObject(body, error);
    if (!object) return std::nullopt;
    auto id = wholeNumber(*object, "id", std::numeric_limits<std::uint64_t>::max());
    if (!id) error = "no dialog id";
    return id;
}

std::optional<ActiveWindowRequest> readActiveRequest(std::string_view body, std::string& error) {
    auto object = readObject(body, error);
    if (!object) return std::nullopt;
    auto found = object->find("window");
    if (found != object->end() && found->is_null()) return ActiveWindowRequest{};
    auto window = windowOf(*object, error);
    if (!window) return std::nullopt;
    return ActiveWindowRequest{*window};
}

namespace {

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The byte offset of the code point count code points into text; none past its end.
std::optional<std::size_t> offsetOfCodePoint(std::string_view text, std::uint64_t count) {
    std::size_t offset = 0;
    for (std::uint64_t counted = 0; counted < count; ++counted) {
        if (offset == text.size()) return std::nullopt;
        ++offset;
        while (offset < text.size() && isContinuationByte(text[offset])) ++offset;
    }
    return offset;
}

std::size_t codePointCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) { return !isContinuationByte(byte); }));
}

// Line breaks, tabs and the other controls are keys, never composed text.
bool holdsControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char byte) {
        return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F;
    });
}

}  // namespace

std::optional<ComposingRequest> readComposingRequest(std::string_view body, std::string& error) {
    auto object = readObject(body, error);
    if (!object) return std::nullopt;
    auto window = windowOf(*object, error);
    if (!window) return std::nullopt;
    ComposingRequest composing{*window, {}, 0};
    auto found = object->find("text");
    if (found == object->end() || found->is_null()) return composing;
    if (!found->is_string()) {
        error = "the composition's text is a string";
        return std::nullopt;
    }
    composing.text = found->get<std::string>();
    // A JSON string is valid UTF-8 once parsed, escapes and all; a NUL is a control.
    if (holdsControlCharacter(composing.text)) {
        error = "the composition holds a control character";
        return std::nullopt;
    }
    const std::size_t characters = codePointCount(composing.text);
    if (characters > longestComposition) {
        error = "the composition is longer than " + std::to_string(longestComposition) + " characters";
        return std::nullopt;
    }
    composing.cursor = composing.text.size();
    if (object->contains("cursor")) {
        auto cursor = wholeNumber(*object, "cursor", characters);
        if (!cursor) {
            error = "the composition's cursor is a character of it, from 0 to " + std::to_string(characters);
            return std::nullopt;
        }
        composing.cursor = *offsetOfCodePoint(composing.text, *cursor);
    }
    return composing;
}

std::optional<bool> readRecordRequest(std::string_view body, std::string& error) {
    auto object = readObject(body, error);
    if (!object) return std::nullopt;
    const json* record = member(*object, "record", json::value_t::boolean);
    if (record == nullptr) {
        error = "record is true or false";
        return std::nullopt;
    }
    return record->get<bool>();
}

std::optional<int> readScaleRequest(std::string_view body, std::string& error) {
    auto object = readObject(body, error);
    if (!object) return std::nullopt;
    auto scale = wholeNumber(*object, "scale", 2);
    if (!scale || *scale < 1) {
        error = "scale is 1 or 2";
        return std::nullopt;
    }
    return static_cast<int>(*scale);
}

}  // namespace host::desk
