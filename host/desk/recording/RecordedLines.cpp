#include "host/desk/recording/RecordedLines.h"

#include <array>
#include <string_view>
#include <vector>

#include "host/play/FormObjects.h"
#include "host/play/KeyNames.h"
#include "host/play/ObjectReference.h"
#include "host/play/PlaySession.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/Runtime.h"

namespace host::desk {

namespace {

// A name that a script reads back as a name (not a label, a text or a point).
bool readsAsName(std::string_view name) {
    if (name.empty() || name.front() == '"' || name.front() == '@') return false;
    return name.find_first_of(" \t:.") == std::string_view::npos;
}

// The host's own name for an object the description leaves unnamed: "#", its class, a number.
bool isDefaultName(const Object& object) {
    const std::string prefix = "#" + std::string(object.className());
    if (!object.name().starts_with(prefix) || object.name().size() == prefix.size()) return false;
    return object.name().find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

// True when a replay finds what is written and aims where the pointer lands on the same
// object (and row of a table frame) as the person's pointer did: what is under the pointer
// is all a replay's press and release go by.
bool replayAimsAtTheHit(FormInstance& form, std::string_view written, const HitResult& hit) {
    auto read = play::readObjectReference(written);
    const auto* reference = std::get_if<play::ObjectReference>(&read);
    if (reference == nullptr) return false;
    std::string problem;
    Object* found = play::findObject(form, *reference, problem);
    if (found == nullptr) return false;
    const HitResult aimed = form.hitTest(play::aimPoint(*reference, *found));
    return aimed.object == hit.object && aimed.tableRow == hit.tableRow;
}

bool hasOwnName(const Object& object) { return readsAsName(object.name()) && !isDefaultName(object); }

// How a line may write the object, best first: its own name; the name of the item or button
// it is the label of; the text it shows; its label path; the host's name for it.
std::vector<std::string> writtenNames(const Object& object) {
    std::vector<std::string> names;
    if (hasOwnName(object)) names.push_back(object.name());
    const Object* parent = object.parent();
    const bool isLabel = parent != nullptr && !parent->children().empty() && parent->children().front().get() == &object;
    if (isLabel && hasOwnName(*parent)) names.push_back(parent->name());
    if (object.is(ObjectClass::text) && !object.text().empty() && object.text().find_first_of("\"\r\n") == std::string::npos)
        names.push_back("\"" + object.text() + "\"");
    if (isLabel && hasOwnName(*parent)) names.push_back(parent->name() + ":label");
    if (readsAsName(object.name()) && isDefaultName(object)) names.push_back(object.name());
    return names;
}

std::string pointReference(Point point) { return "@" + std::to_string(point.x()) + "," + std::to_string(point.y()); }

Object* underPointer(FormInstance& form) {
    const PointerState& pointer = form.pointer();
    if (!pointer.overForm || pointer.chain.empty()) return nullptr;
    return pointer.chain.front().lock().get();
}

// A mouse's wheel turns in notches; a touchpad's turns in lines, which a script says as such.
RecordedLine wheelLine(FormInstance& form, const PointerInput& pointer) {
    const std::string where = referenceAt(form, pointer.point) + " ";
    if (pointer.lines % Runtime::wheelLinesPerNotch == 0)
        return {"wheel", where + std::to_string(pointer.lines / Runtime::wheelLinesPerNotch)};
    return {"wheel", where + std::to_string(pointer.lines) + " lines"};
}

std::optional<RecordedLine> pointerLine(FormInstance& form, const PointerInput& pointer) {
    const bool left = pointer.button == MouseButton::left;
    switch (pointer.kind) {
    case PointerInput::Kind::leave:
        if (underPointer(form) == nullptr) return std::nullopt;
        return RecordedLine{"hover", "none"};
    case PointerInput::Kind::move: {
        Object* hit = form.hitTest(pointer.point).object;
        if (hit == underPointer(form)) return std::nullopt;
        return RecordedLine{"hover", hit == nullptr ? "none" : referenceAt(form, pointer.point)};
    }
    case PointerInput::Kind::press:
        return RecordedLine{left ? "press" : "rpress",
                            referenceAt(form, pointer.point) + std::string(pointer.shift ? play::withShift : "")};
    case PointerInput::Kind::release:
        return RecordedLine{left ? "release" : "rrelease", referenceAt(form, pointer.point)};
    // The clicks before it are the page's presses and releases; SessionRecorder joins them.
    case PointerInput::Kind::doubleClick: return RecordedLine{"dblclick", referenceAt(form, pointer.point)};
    case PointerInput::Kind::wheel: return wheelLine(form, pointer);
    }
    return std::nullopt;
}

// A stroke that `type` gives for its character: one a replay may join with its neighbours.
bool typesItsCharacter(const play::KeyStroke& stroke) {
    return !stroke.character.empty() && play::keyTyping(stroke.character) == stroke;
}

RecordedLine keyLine(const play::KeyStroke& stroke) {
    if (typesItsCharacter(stroke)) return {"type", stroke.character};
    if (auto name = keyName(stroke)) return {"key", *name};
    // Kept in the script as a note, so that whoever replays it sees where a key went missing.
    return {"#", "a key olva play has no name for"};
}

}  // namespace

std::string referenceAt(FormInstance& form, Point point) {
    const HitResult hit = form.hitTest(point);
    if (hit.object == nullptr || hit.object->is(ObjectClass::field)) return pointReference(point);
    for (const std::string& written : writtenNames(*hit.object))
        if (replayAimsAtTheHit(form, written, hit)) return written;
    return pointReference(point);
}

// The page's clipboard: a copy and a cut are the keys that make them; a paste brings its text.
RecordedLine clipboardLine(const ClipboardInput& clipboard) {
    switch (clipboard.kind) {
    case ClipboardInput::Kind::copy: return {"key", "Ctrl+c"};
    case ClipboardInput::Kind::cut: return {"key", "Ctrl+x"};
    case ClipboardInput::Kind::paste: break;
    }
    // A script line ends at a line break, and loses a "\r" before it.
    if (clipboard.text.find('\n') != std::string::npos || clipboard.text.ends_with('\r'))
        return {"#", "a paste of several lines, which olva play cannot say in one line"};
    return {"paste", clipboard.text};
}

std::optional<RecordedLine> lineForInput(FormInstance& form, const PageInput& input) {
    if (const auto* pointer = std::get_if<PointerInput>(&input.input)) return pointerLine(form, *pointer);
    if (const auto* key = std::get_if<KeyInput>(&input.input)) return keyLine(key->stroke);
    if (const auto* clipboard = std::get_if<ClipboardInput>(&input.input)) return clipboardLine(*clipboard);
    std::string typed;
    for (const play::KeyStroke& stroke : std::get<TextInput>(input.input).strokes) typed += stroke.character;
    return RecordedLine{"type", typed};
}

std::optional<std::string> keyName(const play::KeyStroke& stroke) {
    static constexpr std::array<std::string_view, 26> names{
        "Enter", "Tab",    "BackTab",  "Left",      "Right",  "Up",  "Down", "Esc", "F1",
        "Home",  "End",    "PageUp",   "PageDown",  "Backspace", "Delete", "F2", "F3", "F4",
        "F5",    "F6",     "F7",       "F8",        "F9",     "F10", "F11", "F12"};
    std::vector<std::string> keys(names.begin(), names.end());
    if (!stroke.character.empty()) {
        keys.push_back(stroke.character);
        if (stroke.character.size() == 1 && stroke.character[0] >= 'A' && stroke.character[0] <= 'Z')
            keys.push_back(std::string(1, static_cast<char>(stroke.character[0] - 'A' + 'a')));
    }
    const std::string held = std::string(stroke.control ? "Ctrl+" : "") + (stroke.alt ? "Alt+" : "");
    // Shift is written where it is held, unless the key's own name holds it (BackTab, "A").
    for (const std::string& prefix : {held, held + (stroke.shift ? "Shift+" : "")}) {
        for (const std::string& key : keys) {
            auto named = play::keyNamed(prefix + key);
            if (named && *named == stroke) return prefix + key;
        }
    }
    return std::nullopt;
}

}  // namespace host::desk
