/*
 * Carries out a script's commands on a runtime without a screen and writes a transcript. run reads
 * line after line; runLine echoes each one, looks its command up in the table and calls the
 * handler, which returns nothing on success or a text that goes out as an error. The handlers
 * share the current form, kept as a window handle and looked up again after steps that may have
 * closed it. Objects that a script writes go through resolve, which asks the kept names before it
 * searches the form.
 */
#include "host/play/PlaySession.h"

#include <algorithm>
#include <limits>

#include "host/play/ClosingForms.h"
#include "host/play/FormObjects.h"
#include "host/play/KeyNames.h"
#include "host/play/LibraryState.h"
#include "host/play/ShowLines.h"
#include "host/play/WholeNumber.h"
#include "host/render/CairoTextMeasure.h"
#include "host/runtime/objects/BitmapObject.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/LineObject.h"
#include "host/runtime/text/UnicodeText.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/text/UnicodeText.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/input/FieldScrolling.h"

namespace host::play {

namespace {

// The longest wait of one line: the longest period a timer can be set to, so that one wait
// can see every timer fall due.
constexpr std::int64_t longestWait = std::numeric_limits<std::int32_t>::max();

// What a press aims at, and whether Shift is held: `press OBJ with Shift`.
struct PressedObject {
    // A view into the line's argument, valid only as long as that text is.
    std::string_view written;
    bool shift = false;
};

// Takes the suffix off the end and then the blanks before it: `#ovx001  with Shift` gives
// `#ovx001` with shift true. An argument without the suffix comes back as it is.
PressedObject pressedObject(std::string_view argument) {
    if (!argument.ends_with(withShift)) return {argument, false};
    argument.remove_suffix(withShift.size());
    while (!argument.empty() && argument.back() == ' ') argument.remove_suffix(1);
    return {argument, true};
}

}  // namespace

// The runtime is built with the clock and the transcript, so both must be declared ahead of it in
// the class: members are built in the order of their declaration, whatever the order written here.
PlaySession::PlaySession(Settings settings, std::int64_t startTime, std::ostream& output)
    : clock_(startTime), transcript_(output), runtime_(std::move(settings), clock_, transcript_) {
    // Where the cursor goes and what scrolls into view follow the fonts the forms are drawn with.
    runtime_.setTextMeasure(std::make_shared<render::CairoTextMeasure>());
    // A session shows no frames: what the scroll of a field is, only `show edit` and the
    // pointer ask, and a note typed into and switched away from is never laid out for it.
    runtime_.letRevealsWait(true);
}

// Closing the forms runs their close methods, so the transcript falls silent first to keep their
// doings out of it. Both steps stand in the body, where the runtime and the transcript still
// exist.
PlaySession::~PlaySession() {
    transcript_.fallSilent();
    closeOpenForms(runtime_);
}

// Built at the first call and shared by all sessions, which works because the entries hold member
// pointers and nothing of one session. A new command needs an entry here and a handler that takes
// the line and returns a Problem.
const std::vector<PlaySession::CommandEntry>& PlaySession::commandTable() {
    static const std::vector<CommandEntry> commands{
        {"open", &PlaySession::openForm},       {"use", &PlaySession::useForm},
        {"close", &PlaySession::closeForm},     {"press", &PlaySession::press},
        {"release", &PlaySession::release},     {"click", &PlaySession::click},
        {"rpress", &PlaySession::rightPress},   {"rrelease", &PlaySession::rightRelease},
        {"rclick", &PlaySession::rightClick},   {"hover", &PlaySession::hover},
        {"key", &PlaySession::key},             {"type", &PlaySession::type},
        {"focus", &PlaySession::focus},         {"wait", &PlaySession::wait},
        {"show", &PlaySession::show},           {"paste", &PlaySession::paste},
        {"dblclick", &PlaySession::doubleClick}, {"wheel", &PlaySession::wheel},
        {lateDirective, &PlaySession::directive},
    };
    return commands;
}

// A failed line does not stop the script; false says that at least one line failed. With
// Delivery::lineByLine the transcript is flushed after each line, so that a reader waiting for the
// answer gets it at once.
bool PlaySession::run(ScriptReader& script, Delivery delivery) {
    bool allCarriedOut = true;
    while (const ScriptLine* line = script.next()) {
        // runLine must stand on the left of the &&: on the right, the first failure would keep all
        // later lines from running.
        allCarriedOut = runLine(*line) && allCarriedOut;
        if (delivery == Delivery::lineByLine) transcript_.flush();
    }
    transcript_.flush();
    return allCarriedOut;
}

bool PlaySession::runLine(const ScriptLine& line) {
    // Echoed before the command runs, so that whatever the command writes stands below its own
    // line.
    transcript_.echo(line.text);
    const auto& commands = commandTable();
    const auto entry = std::find_if(commands.begin(), commands.end(),
                                    [&](const CommandEntry& command) { return command.name == line.command; });
    const Problem problem = entry != commands.end() ? (this->*entry->command)(line) : "unknown command " + line.command;
    if (problem) transcript_.error(*problem);
    return !problem;
}

// Returns a problem whatever the line says and changes nothing; the script goes on with its next
// line.
PlaySession::Problem PlaySession::directive(const ScriptLine&) {
    return std::string("a directive says how the session starts and stands before the first command");
}

// Forms.

PlaySession::Problem PlaySession::openForm(const ScriptLine& line) {
    if (line.argument.empty()) return "open: no form given";
    std::string error;
    FormInstance* form = runtime_.openForm(line.argument, error);
    if (form == nullptr) return "open: cannot open " + line.argument + ": " + error;
    // The form's own open method may have closed it again.
    if (runtime_.findForm(form->windowHandle()) == form) currentWindowHandle_ = form->windowHandle();
    // After a form that closed itself the earlier current form stays current, and the line still
    // counts as carried out.
    return std::nullopt;
}

PlaySession::Problem PlaySession::useForm(const ScriptLine& line) {
    // Looked up by what the script wrote, not by a handle; when nothing is found the current form
    // stays as it was.
    FormInstance* form = runtime_.findForm(line.argument);
    if (form == nullptr) return "use: " + line.argument + " is not open";
    currentWindowHandle_ = form->windowHandle();
    return std::nullopt;
}

PlaySession::Problem PlaySession::closeForm(const ScriptLine& line) {
    if (!line.argument.empty()) return "close: closes the current form and takes no argument";
    FormInstance* form = nullptr;
    if (auto problem = requireCurrentForm(form)) return "close: " + *problem;
    runtime_.closeForm(*form);
    // No other open form takes its place: commands that need a form fail until `open` or `use`
    // sets one.
    currentWindowHandle_.reset();
    return std::nullopt;
}

// Looks the handle up at each call, so a form that has closed gives nullptr rather than a stale
// pointer. Ask again after any call that may run a form's methods.
FormInstance* PlaySession::currentForm() const {
    return currentWindowHandle_ ? runtime_.findForm(*currentWindowHandle_) : nullptr;
}

// On failure form is nullptr. The text carries no command name; the command's handler puts its own
// in front.
PlaySession::Problem PlaySession::requireCurrentForm(FormInstance*& form) const {
    form = currentForm();
    if (form == nullptr) return std::string("no form is current (open one, or use an open one)");
    return std::nullopt;
}

// Turns what a script wrote into an object of the current form and, where aim is given, the point
// for the pointer. Success also means that a form is current, which is why callers dereference
// currentForm() straight afterwards without a test. On a problem, object and aim are not to be
// used.
PlaySession::Problem PlaySession::resolve(std::string_view written, Object*& object, Point* aim) {
    FormInstance* form = nullptr;
    if (auto problem = requireCurrentForm(form)) return problem;
    if (Object* kept = keptObjects_.find(written, *form)) {
        object = kept;
        // Only objects found by name are kept, and for those aimPoint gives the centre too. It is
        // worked out at each use, so an object that has moved is aimed at where it is now.
        if (aim != nullptr) *aim = centreOf(*object);
        return std::nullopt;
    }
    auto read = readObjectReference(written);
    if (auto* error = std::get_if<std::string>(&read)) return *error;
    const auto& reference = std::get<ObjectReference>(read);
    std::string problem;
    object = findObject(*form, reference, problem);
    if (object == nullptr) return problem;
    // An object found by its name stays the one its name finds; one found by its text or
    // place may not.
    if (std::holds_alternative<NamedObject>(reference)) keptObjects_.keep(written, *form, *object);
    if (aim != nullptr) *aim = aimPoint(reference, *object);
    return std::nullopt;
}

// The pointer.

PlaySession::Problem PlaySession::movePointerTo(std::string_view written) {
    Object* object = nullptr;
    Point aim;
    if (auto problem = resolve(written, object, &aim)) return problem;
    // This may run the form's own methods, so callers ask for the current form again before they
    // go on.
    runtime_.pointerMove(*currentForm(), aim);
    return std::nullopt;
}

PlaySession::Problem PlaySession::pressButton(const ScriptLine& line, MouseButton button) {
    const PressedObject pressed = pressedObject(line.argument);
    if (auto problem = movePointerTo(pressed.written)) return line.command + ": " + *problem;
    // What the pointer crossed may have closed the form.
    if (FormInstance* form = currentForm()) runtime_.buttonDown(*form, button, pressed.shift);
    // If the move closed the form, the press is dropped and the line still succeeds.
    return std::nullopt;
}

// With an object the pointer moves there first, so a `press` on one object and a `release` on
// another make a drag; without one the button comes up where the pointer is. Unlike in
// pressButton, a form that the move closed is reported as a problem.
PlaySession::Problem PlaySession::releaseButton(const ScriptLine& line, MouseButton button) {
    if (!line.argument.empty()) {
        if (auto problem = movePointerTo(line.argument)) return line.command + ": " + *problem;
    }
    FormInstance* form = nullptr;
    if (auto problem = requireCurrentForm(form)) return line.command + ": " + *problem;
    runtime_.buttonUp(*form, button);
    return std::nullopt;
}

PlaySession::Problem PlaySession::clickButton(const ScriptLine& line, MouseButton button) {
    const PressedObject pressed = pressedObject(line.argument);
    if (auto problem = movePointerTo(pressed.written)) return line.command + ": " + *problem;
    if (FormInstance* form = currentForm()) runtime_.buttonDown(*form, button, pressed.shift);
    // Asked for again, because the press may have closed the form; the release then has nowhere to
    // go and is left out.
    if (FormInstance* form = currentForm()) runtime_.buttonUp(*form, button);
    return std::nullopt;
}

// These six differ only in the mouse button. Their messages still name the right command, since
// the shared methods take the prefix from line.command.
PlaySession::Problem PlaySession::press(const ScriptLine& line) { return pressButton(line, MouseButton::left); }
PlaySession::Problem PlaySession::release(const ScriptLine& line) { return releaseButton(line, MouseButton::left); }
PlaySession::Problem PlaySession::click(const ScriptLine& line) { return clickButton(line, MouseButton::left); }
PlaySession::Problem PlaySession::rightPress(const ScriptLine& line) { return pressButton(line, MouseButton::right); }
PlaySession::Problem PlaySession::rightRelease(const ScriptLine& line) {
    return releaseButton(line, MouseButton::right);
}
PlaySession::Problem PlaySession::rightClick(const ScriptLine& line) { return clickButton(line, MouseButton::right); }

PlaySession::Problem PlaySession::hover(const ScriptLine& line) {
    // Exactly this word takes the pointer off the form; anything else is read as an object to move
    // to.
    if (line.argument == "none") {
        FormInstance* form = nullptr;
        if (auto problem = requireCurrentForm(form)) return "hover: " + *problem;
        runtime_.pointerLeave(*form);
        return std::nullopt;
    }
    if (auto problem = movePointerTo(line.argument)) return "hover: " + *problem;
    return std::nullopt;
}

PlaySession::Problem PlaySession::doubleClick(const ScriptLine& line) {
    // Two clicks at once on the virtual clock: well within the double-click time.
    for (int click = 0; click < 2; ++click) {
        // Each round resolves the object anew, so if the first click closes the form the second
        // reports that none is current. The problem already carries the command's name.
        if (auto problem = clickButton(line, MouseButton::left)) return problem;
    }
    // Comes after both full clicks, so the form sees press, release, press, release and then the
    // double-click.
    if (FormInstance* form = currentForm()) runtime_.doubleClick(*form);
    return std::nullopt;
}

PlaySession::Problem PlaySession::wheel(const ScriptLine& line) {
    // The notches come last: the object before them may be written with blanks ("TEXT").
    // `N lines` turns by lines rather than notches, as a touchpad does.
    std::string_view argument = line.argument;
    constexpr std::string_view inLines = " lines";
    // For `"dec to hex" 2 lines` the suffix goes first, leaving `"dec to hex" 2`; the last blank
    // then parts the quoted text from the 2.
    const bool byLines = argument.ends_with(inLines);
    if (byLines) argument.remove_suffix(inLines.size());
    const auto blank = argument.find_last_of(' ');
    if (blank == std::string_view::npos) return std::string("wheel: give an object and a number of notches");
    auto turns = wholeNumber<std::int32_t>(argument.substr(blank + 1));
    if (!turns) return "wheel: not a number of notches: " + std::string(argument.substr(blank + 1));
    Object* object = nullptr;
    Point aim;
    std::string_view written = argument.substr(0, blank);
    while (!written.empty() && written.back() == ' ') written.remove_suffix(1);
    if (auto problem = resolve(written, object, &aim)) return "wheel: " + *problem;
    // With a 2, `2 lines` passes 2 on, and a plain `2` passes twice wheelLinesPerNotch.
    runtime_.wheel(*currentForm(), aim, byLines ? *turns : *turns * Runtime::wheelLinesPerNotch);
    return std::nullopt;
}

// Keys and focus.

PlaySession::Problem PlaySession::key(const ScriptLine& line) {
    // The key is read before a form is asked for, so a misspelt key is reported as such even when
    // no form is current.
    auto stroke = keyNamed(line.argument);
    if (!stroke) return "key: unknown key " + line.argument;
    FormInstance* form = nullptr;
    if (auto problem = requireCurrentForm(form)) return "key: " + *problem;
    runtime_.keyPress(*form, stroke->vCharCode, stroke->character, stroke->modifiers());
    return std::nullopt;
}

PlaySession::Problem PlaySession::type(const ScriptLine& line) {
    FormInstance* form = nullptr;
    if (auto problem = requireCurrentForm(form)) return "type: " + *problem;
    // An empty text types nothing and succeeds, though it too needs a current form.
    for (const auto& stroke : keysTyping(line.rawArgument)) {
        form = currentForm();
        // If typing `abc` closes the form at `b`, there is no form for `c` and the line fails; if
        // `c` itself closes it, the loop is over and the line succeeds. Keys typed before the
        // close are not taken back.
        if (form == nullptr) return "type: the form closed before the text was typed";
        runtime_.keyPress(*form, stroke.vCharCode, stroke.character, stroke.modifiers());
    }
    return std::nullopt;
}

PlaySession::Problem PlaySession::paste(const ScriptLine& line) {
    FormInstance* form = nullptr;
    if (auto problem = requireCurrentForm(form)) return "paste: " + *problem;
    runtime_.paste(*form, line.rawArgument);
    return std::nullopt;
}

PlaySession::Problem PlaySession::focus(const ScriptLine& line) {
    Object* object = nullptr;
    // No aim is asked for: setting the focus leaves the pointer where it is.
    if (auto problem = resolve(line.argument, object)) return "focus: " + *problem;
    // A refusal is no failure of the line: the transcript shows it as `refused`.
    runtime_.focusObject(*currentForm(), *object);
    return std::nullopt;
}

PlaySession::Problem PlaySession::wait(const ScriptLine& line) {
    const std::string& written = line.argument;
    // Digits alone pass, so `-5`, `+5` and `1.5` stop here. The duration below is therefore never
    // negative and needs only an upper bound.
    if (written.empty() || written.find_first_not_of("0123456789") != std::string::npos)
        return "wait: not a number of milliseconds: " + written;
    const auto duration = wholeNumber<std::int64_t>(written);  // nothing beyond 64 bits
    // A number too big for 64 bits and one merely over the limit get the same answer; 2147483647
    // itself is still allowed.
    if (!duration || *duration > longestWait)
        return "wait: at most " + std::to_string(longestWait) + " milliseconds at a time, not " + written;
    // Needs no current form, since the clock belongs to the session. A wait of 0 is passed on like
    // any other.
    runtime_.advanceTime(*duration);
    return std::nullopt;
}

// What the form shows.

PlaySession::Problem PlaySession::show(const ScriptLine& line) {
    // Only the first blank parts the words, so an object written with blanks stays whole: `text
    // "dec to hex"` gives `text` and `"dec to hex"`.
    const std::string_view argument = line.argument;
    const auto blank = argument.find(' ');
    const std::string_view what = argument.substr(0, blank);
    // Without a blank the object must be set empty by hand: npos + 1 wraps round to 0, and
    // substr(0) would give the whole argument again.
    const std::string_view object = blank == std::string_view::npos ? std::string_view() : argument.substr(blank + 1);
    Problem problem;
    // `items` and `state` must stand alone and the other words need an object; a known word used
    // the other way falls through to the message at the end.
    if (what == "items" && object.empty()) problem = showItems();
    else if (what == "state" && object.empty()) problem = showState();
    else if (what == "text" && !object.empty()) problem = showText(object);
    else if (what == "lines" && !object.empty()) problem = showLines(object);
    else if (what == "scroll" && !object.empty()) problem = showScroll(object);
    else if (what == "edit" && !object.empty()) problem = showEdit(object);
    else problem = "show what? items, state, or text, lines or scroll with an object";
    if (problem) return "show: " + *problem;
    return std::nullopt;
}

PlaySession::Problem PlaySession::showItems() {
    FormInstance* form = nullptr;
    if (auto problem = requireCurrentForm(form)) return problem;
    // The lines come in containment order. A form without item bitmaps writes none and still
    // succeeds.
    for (const Object* object : form->objectsInContainmentOrder()) {
        const auto* bitmap = object->as<BitmapObject>();
        if (bitmap != nullptr && isItemName(bitmap->name())) transcript_.write(itemLine(bitmap->name(), bitmap->picture()));
    }
    return std::nullopt;
}

PlaySession::Problem PlaySession::showText(std::string_view written) {
    Object* object = nullptr;
    if (auto problem = resolve(written, object)) return problem;
    auto text = textOf(*object);
    // Holding no text is not the same as holding an empty one: an empty field goes on to
    // textLines.
    if (!text) return std::string(written) + " is a " + std::string(object->className()) + " and holds no text";
    for (const auto& line : textLines(written, *text)) transcript_.write(line);
    return std::nullopt;
}

PlaySession::Problem PlaySession::showState() {
    FormInstance* form = nullptr;
    if (auto problem = requireCurrentForm(form)) return problem;
    std::string problem;
    auto state = itemStateOf(runtime_, *form, problem);
    if (!state) return problem;
    // The state is moved out here, so it must not be read after this loop begins.
    for (const auto& line : stateLines(std::move(*state))) transcript_.write(line);
    return std::nullopt;
}

// Tells the two ends of a Line object; the lines of a text come from `show text`.
PlaySession::Problem PlaySession::showLines(std::string_view written) {
    Object* object = nullptr;
    if (auto problem = resolve(written, object)) return problem;
    const auto* line = object->as<LineObject>();
    if (line == nullptr) return std::string(written) + " is a " + std::string(object->className()) + ", not a Line";
    transcript_.write(lineLine(written, line->line().start, line->line().end));
    return std::nullopt;
}

PlaySession::Problem PlaySession::showScroll(std::string_view written) {
    Object* object = nullptr;
    if (auto problem = resolve(written, object)) return problem;
    const auto* bitmap = object->as<BitmapObject>();
    // Only a bitmap's scroll is told here; how far a field is scrolled is the last value of `show
    // edit`.
    if (bitmap == nullptr) return std::string(written) + " is a " + std::string(object->className()) + ", not a Bitmap";
    transcript_.write(scrollLine(written, bitmap->scroll()));
    return std::nullopt;
}

PlaySession::Problem PlaySession::showEdit(std::string_view written) {
    Object* object = nullptr;
    if (auto problem = resolve(written, object)) return problem;
    const auto* field = object->as<FieldObject>();
    if (field == nullptr) return std::string(written) + " is a " + std::string(object->className()) + ", not a Field";
    // The constructor lets reveals wait, so the field's scroll may lag behind its cursor. It must
    // be settled before firstLine or firstCharacter is read below.
    settleWaitingReveals(*object);
    // A memo field tells its first line. In other fields firstCharacter counts bytes and is turned
    // into characters: for the UTF-8 text `äbc` and a value of 3, the bytes before it hold `ä` and
    // `b`, so top is 2.
    const std::int32_t top = field->field().memo
                                 ? field->field().firstLine
                                 : codePointCount(std::string_view(field->text()).substr(0, field->field().firstCharacter));
    transcript_.write(editLine(written, cursorPos(*object), markerPos(*object), top));
    return std::nullopt;
}

}  // namespace host::play
