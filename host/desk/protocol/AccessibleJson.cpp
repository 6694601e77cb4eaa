#include "host/desk/protocol/AccessibleJson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <cmath>
#include <string_view>

namespace host::desk {

namespace {

// Writes into a text kept by the caller, in the room the text has, growing it only when a
// piece does not fit: appended to the string itself, each of the few dozen short pieces of an
// object would check and set the string's length again. The text has its written length again
// when the writer ends.
class JsonOut {
public:
    explicit JsonOut(std::string& json) : json_(json) {
        const std::size_t length = json.size();
        json_.resize(std::max(json_.capacity(), length + firstRoom));
        at_ = json_.data() + length;
        end_ = json_.data() + json_.size();
    }
    ~JsonOut() { json_.resize(static_cast<std::size_t>(at_ - json_.data())); }
    JsonOut(const JsonOut&) = delete;
    JsonOut& operator=(const JsonOut&) = delete;

    void clear() { at_ = json_.data(); }
    void push_back(char character) {
        makeRoom(1);
        *at_++ = character;
    }
    void append(std::string_view text) {
        if (text.empty()) return;  // its data may be no pointer at all
        makeRoom(text.size());
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    // A literal, whose length the compiler knows.
    template <std::size_t size>
    void append(const char (&text)[size]) {
        makeRoom(size - 1);
        std::memcpy(at_, text, size - 1);
        at_ += size - 1;
    }
    // At least size bytes to write into at the end; advance() says how far they were written.
    char* room(std::size_t size) {
        makeRoom(size);
        return at_;
    }
    void advance(char* end) { at_ = end; }

private:
    static constexpr std::size_t firstRoom = 256;
    void makeRoom(std::size_t size) {
        if (static_cast<std::size_t>(end_ - at_) < size) grow(size);
    }
    // Kept out of line, so that the check before every piece stays a compare in place.
    [[gnu::noinline]] void grow(std::size_t size) {
        const std::size_t length = static_cast<std::size_t>(at_ - json_.data());
        json_.resize(std::max(2 * json_.size(), length + size));
        at_ = json_.data() + length;
        end_ = json_.data() + json_.size();
    }

    std::string& json_;
    char* at_ = nullptr;   // where the next byte goes
    char* end_ = nullptr;  // the end of the room
};

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of text, 0 when it is broken.
std::size_t sequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t index = 2; index < length; ++index)
        if (byte(index) < 0x80 || byte(index) > 0xBF) return 0;
    return length;
}

constexpr bool needsEscape(unsigned char character) { return character < 0x20 || character == '"' || character == '\\'; }

// The bytes that go into a JSON string as they are: printable ASCII but the quote and the
// backslash. Looked up, a run of them is found at a few instructions a byte.
constexpr std::array<bool, 256> plainBytes = [] {
    std::array<bool, 256> plain{};
    for (std::size_t character = 0; character < plain.size(); ++character)
        plain[character] = character < 0x80 && !needsEscape(static_cast<unsigned char>(character));
    return plain;
}();

// Whether the eight bytes at at all go into a JSON string as they are, told from them as one
// word: none has its top bit, none is below a space, none is a quote or a backslash.
bool eightPlainBytesAt(std::string_view text, std::size_t at) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t tops = 0x8080808080808080u;
    const auto hasZeroByte = [](std::uint64_t word) { return ((word - ones) & ~word & tops) != 0; };
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & tops) != 0) return false;
    // With no top bit set, a byte below a space is one from which subtracting a space borrows.
    if (((word - 0x20 * ones) & tops) != 0) return false;
    return !hasZeroByte(word ^ ('"' * ones)) && !hasZeroByte(word ^ ('\\' * ones));
}

// How many of the first bytes of text go into a JSON string as they are, eight at a time while
// they can: the names and ids of a form are such bytes all through.
std::size_t plainLengthOf(std::string_view text) {
    std::size_t at = 0;
    while (at + 8 <= text.size() && eightPlainBytesAt(text, at)) at += 8;
    while (at < text.size() && plainBytes[static_cast<unsigned char>(text[at])]) ++at;
    return at;
}

// The rest of a string from its first byte that may not go as it is: runs of those that do
// (and well-formed UTF-8) are copied whole, the others escaped or replaced.
void appendEscaped(std::string_view text, JsonOut& json) {
    static constexpr char hex[] = "0123456789abcdef";
    std::size_t run = 0;  // where the bytes not yet copied begin
    for (std::size_t at = 0; at < text.size();) {
        if (at + 8 <= text.size() && eightPlainBytesAt(text, at)) {
            at += 8;
            continue;
        }
        const auto character = static_cast<unsigned char>(text[at]);
        if (plainBytes[character]) {
            ++at;
            continue;
        }
        if (character >= 0x80) {
            const std::size_t length = sequenceLength(text.substr(at));
            if (length > 0) {
                at += length;
                continue;
            }
        }
        json.append(text.substr(run, at - run));
        switch (character) {
            case '"': json.append("\\\""); break;
            case '\\': json.append("\\\\"); break;
            case '\n': json.append("\\n"); break;
            case '\r': json.append("\\r"); break;
            case '\t': json.append("\\t"); break;
            case '\b': json.append("\\b"); break;
            case '\f': json.append("\\f"); break;
            default:
                if (character < 0x20) {
                    json.append("\\u00");
                    json.push_back(hex[character >> 4]);
                    json.push_back(hex[character & 0xF]);
                } else {
                    json.append(replacementCharacter);
                }
        }
        run = ++at;
    }
    json.append(text.substr(run));
}

// A JSON string. Texts of forms are bytes and may hold broken UTF-8: such bytes are replaced.
// Its plain start, most often all of it, is copied at once.
void appendString(std::string_view text, JsonOut& json) {
    const std::size_t plain = plainLengthOf(text);
    char* room = json.room(plain + 2);
    room[0] = '"';
    if (plain > 0) std::memcpy(room + 1, text.data(), plain);
    if (plain == text.size()) {
        room[plain + 1] = '"';
        json.advance(room + plain + 2);
        return;
    }
    json.advance(room + plain + 1);
    appendEscaped(text.substr(plain), json);
    json.push_back('"');
}

void appendNumber(std::int64_t number, JsonOut& json) {
    constexpr std::size_t mostDigits = 20;
    char* room = json.room(mostDigits);
    json.advance(std::to_chars(room, room + mostDigits, number).ptr);
}

// A number of pixels, as short as it reads back the same; a place that is no number is 0.
void appendDecimal(double number, JsonOut& json) {
    if (!std::isfinite(number)) number = 0;
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    json.append(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

void appendKey(std::string_view key, JsonOut& json) {
    json.push_back('"');
    json.append(key);
    json.append("\":");
}

void appendNumberField(std::string_view key, std::int64_t number, JsonOut& json) {
    json.push_back(',');
    appendKey(key, json);
    appendNumber(number, json);
}

void appendDecimalField(std::string_view key, double number, JsonOut& json) {
    json.push_back(',');
    appendKey(key, json);
    appendDecimal(number, json);
}

// Where the focused textbox's cursor shows and the font of its text:
//   "caret":{"x":..,"y":..,"height":..,"right":..,"font":{"family":"...","pixels":..,"bold":false},"color":..}
void appendCaretPlace(const AccessibleObject::CaretPlace& caret, JsonOut& json) {
    json.append(",\"caret\":{");
    appendKey("x", json);
    appendDecimal(caret.x, json);
    appendDecimalField("y", caret.y, json);
    appendDecimalField("height", caret.height, json);
    appendDecimalField("right", caret.right, json);
    json.append(",\"font\":{");
    appendKey("family", json);
    appendString(caret.fontFamily, json);
    appendDecimalField("pixels", caret.fontPixels, json);
    json.append(caret.bold ? ",\"bold\":true}" : ",\"bold\":false}");
    appendNumberField("color", caret.color, json);
    json.push_back('}');
}

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The UTF-16 code units the page counts in text; none when text is no well-formed UTF-8 (the
// page then reads replacement characters, which this count would not follow).
std::optional<std::int32_t> utf16UnitsOf(std::string_view text) {
    std::int32_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        // Eight bytes of ASCII at a time: the text before a key typed into a long note.
        std::uint64_t eight = 0;
        if (at + sizeof eight <= text.size()) {
            std::memcpy(&eight, text.data() + at, sizeof eight);
            if ((eight & 0x8080808080808080u) == 0) {
                at += sizeof eight;
                units += static_cast<std::int32_t>(sizeof eight);
                continue;
            }
        }
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            ++units;
            continue;
        }
        const std::size_t length = sequenceLength(text.substr(at));
        if (length == 0) return std::nullopt;
        at += length;
        units += length == 4 ? 2 : 1;
    }
    return units;
}

// A textbox's value changed in one place, as the page splices it into the value it holds:
// from that many UTF-16 units on, so many taken out and the text put in (nothing, for a value
// that stayed). A key typed into a long note travels as that key, not as the note.
struct ValueEdit {
    std::int32_t from = 0;
    std::int32_t removed = 0;
    std::string_view inserted;
};

// How many of the first bytes of two texts are the same, up to shorter, compared eight at a time.
std::size_t commonPrefixOf(std::string_view one, std::string_view other, std::size_t shorter) {
    std::size_t same = 0;
    while (same + 8 <= shorter && std::memcmp(one.data() + same, other.data() + same, 8) == 0) same += 8;
    while (same < shorter && one[same] == other[same]) ++same;
    return same;
}

// Bytes an edit costs beside the text it puts in: not worth it for a value hardly longer.
constexpr std::size_t editOverhead = 32;

std::optional<ValueEdit> valueEditOf(std::string_view before, std::string_view after) {
    if (before.empty() || after.empty()) return std::nullopt;
    // The cursor moved, the selection changed: the value stays as the page holds it.
    if (before == after) return ValueEdit{};
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t prefix = commonPrefixOf(before, after, shorter);
    // Both parts start at a character.
    while (prefix > 0 && ((prefix < before.size() && isContinuation(before[prefix])) ||
                          (prefix < after.size() && isContinuation(after[prefix]))))
        --prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
    while (suffix > 0 && isContinuation(before[before.size() - suffix])) --suffix;
    const std::string_view inserted = after.substr(prefix, after.size() - prefix - suffix);
    if (inserted.size() + editOverhead >= after.size()) return std::nullopt;
    // The page's units up to the end of the edit, read as the page reads them: the same bytes
    // after it decode alike in both.
    const std::optional<std::int32_t> from = utf16UnitsOf(before.substr(0, prefix));
    const std::optional<std::int32_t> removed = utf16UnitsOf(before.substr(prefix, before.size() - prefix - suffix));
    if (!from || !removed || !utf16UnitsOf(inserted)) return std::nullopt;
    return ValueEdit{*from, *removed, inserted};
}

// A key with its comma before it and its colon after, as one literal: ",\"x\":".
void appendNumberAfter(std::string_view keyed, std::int64_t number, JsonOut& json) {
    json.append(keyed);
    appendNumber(number, json);
}

// One object, with "at" first when it is given, and its value as the edit of the value before
// when one is. Its keys go as literals with their commas and colons: the patch of every frame
// writes its changed objects.
void appendObject(const AccessibleObject& object, JsonOut& json, std::int64_t at = -1,
                  const ValueEdit* edit = nullptr) {
    if (at >= 0) {
        appendNumberAfter("{\"at\":", at, json);
        json.append(",\"id\":");
    } else {
        json.append("{\"id\":");
    }
    appendString(object.id, json);
    json.append(",\"role\":");
    appendString(object.role, json);
    appendNumberAfter(",\"x\":", object.x, json);
    appendNumberAfter(",\"y\":", object.y, json);
    appendNumberAfter(",\"width\":", object.width, json);
    appendNumberAfter(",\"height\":", object.height, json);
    for (const auto& [keyed, text] : {std::pair{",\"name\":", &object.name}, std::pair{",\"value\":", &object.value},
                                      std::pair{",\"parent\":", &object.parent},
                                      std::pair{",\"labelledBy\":", &object.labelledBy}}) {
        if (text->empty()) continue;
        if (edit != nullptr && text == &object.value) {
            appendNumberAfter(",\"edit\":[", edit->from, json);
            appendNumberAfter(",", edit->removed, json);
            json.push_back(',');
            appendString(edit->inserted, json);
            json.push_back(']');
            continue;
        }
        json.append(keyed);
        appendString(*text, json);
    }
    for (const auto& [flagged, flag] : {std::pair{",\"selected\":true", object.selected}, std::pair{",\"default\":true", object.isDefault},
                                        std::pair{",\"multiline\":true", object.multiline},
                                        std::pair{",\"pointerOnly\":true", object.pointerOnly},
                                        std::pair{",\"vertical\":true", object.vertical},
                                        std::pair{",\"spaceClicks\":true", object.spaceClicks}}) {
        if (flag) json.append(flagged);
    }
    if (object.currentEnd > object.currentBegin) {
        appendNumberAfter(",\"current\":[", object.currentBegin, json);
        appendNumberAfter(",", object.currentEnd, json);
        json.push_back(']');
    }
    if (isRole(object.role, "textbox")) {
        appendNumberAfter(",\"cursor\":", object.cursor, json);
        appendNumberAfter(",\"marker\":", object.marker, json);
    }
    if (object.caretPlace) appendCaretPlace(*object.caretPlace, json);
    json.push_back('}');
}

void beginDescription(std::uint16_t window, JsonOut& json) {
    json.clear();
    json.push_back('{');
    appendKey("window", json);
    appendNumber(window, json);
}

void appendFocus(const AccessibleTree& tree, JsonOut& json) {
    json.push_back(',');
    appendKey("focus", json);
    appendString(tree.focus, json);
}

void beginPatch(std::uint16_t window, const AccessibleTree& after, JsonOut& json) {
    beginDescription(window, json);
    json.append(",\"patch\":true");
    appendNumberField("size", static_cast<std::int64_t>(after.objects.size()), json);
    appendFocus(after, json);
}

}  // namespace

void writeAccessibleTree(std::uint16_t window, const AccessibleTree& tree, std::string& text) {
    JsonOut json(text);
    beginDescription(window, json);
    appendFocus(tree, json);
    json.append(",\"objects\":[");
    for (std::size_t index = 0; index < tree.objects.size(); ++index) {
        if (index > 0) json.push_back(',');
        appendObject(tree.objects[index], json);
    }
    json.append("]}");
}

namespace {

// The patch of the entries of after that differ from before's, of those that may (each that
// may and is found the same is told to foundSame); its head is written once something differs,
// so that a frame that changed nothing writes nothing.
template <typename MayDiffer, typename FoundSame>
bool writePatchOf(std::uint16_t window, const AccessibleTree& before, const AccessibleTree& after, MayDiffer mayDiffer,
                  FoundSame foundSame, JsonOut& json) {
    json.clear();
    bool begun = false;
    auto begin = [&] {
        beginPatch(window, after, json);
        json.append(",\"objects\":[");
        begun = true;
    };
    for (std::size_t index = 0; index < after.objects.size(); ++index) {
        if (!mayDiffer(index)) continue;
        if (index < before.objects.size() && before.objects[index] == after.objects[index]) {
            foundSame(index);
            continue;
        }
        if (begun)
            json.push_back(',');
        else
            begin();
        const AccessibleObject& now = after.objects[index];
        std::optional<ValueEdit> edit;
        if (index < before.objects.size() && isRole(now.role, "textbox") && isRole(before.objects[index].role, "textbox") &&
            before.objects[index].id == now.id)
            edit = valueEditOf(before.objects[index].value, now.value);
        appendObject(now, json, static_cast<std::int64_t>(index), edit ? &*edit : nullptr);
    }
    if (!begun) {
        if (after.focus == before.focus && after.objects.size() == before.objects.size()) return false;
        begin();
    }
    json.append("]}");
    return true;
}

}  // namespace

bool writeAccessiblePatch(std::uint16_t window, const AccessibleTree& before, const AccessibleTree& after,
                          std::string& text) {
    JsonOut json(text);
    return writePatchOf(window, before, after, [](std::size_t) { return true; }, [](std::size_t) {}, json);
}

bool writeAccessiblePatch(std::uint16_t window, const AccessibleTree& before, const AccessibleTree& after,
                          std::vector<char>& rewritten, std::string& text) {
    JsonOut json(text);
    return writePatchOf(
        window, before, after, [&](std::size_t index) { return index >= rewritten.size() || rewritten[index] != 0; },
        [&](std::size_t index) {
            if (index < rewritten.size()) rewritten[index] = 0;
        },
        json);
}

void writeFocusRepeat(std::uint16_t window, const AccessibleTree& tree, std::string& text) {
    JsonOut json(text);
    beginPatch(window, tree, json);
    json.append(",\"objects\":[]}");
}

}  // namespace host::desk
