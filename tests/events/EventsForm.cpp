/*
 * Opens a small form, built from generated JSON text and pictures in a scratch directory, on a
 * real host runtime and turns what happens on it into text that tests can compare. Input enters
 * through the runtime, or goes straight to a library handler from inside an action of the form;
 * the form's program hands its events to the olva library. The observer and the program append to
 * the one journal in observer.lines, which take() empties, while state() reads the library's
 * tables. The constructor opens the library, open() must then succeed before anything that uses
 * the form, and the destructor undoes both in reverse.
 */
#include "EventsForm.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "host/api/Arguments.h"
#include "host/api/FormProgram.h"
#include "host/api/Picture.h"
#include "host/api/Text.h"
#include "host/runtime/input/Dispatcher.h"
#include "host/runtime/input/EventAccess.h"
#include "host/runtime/objects/Object.h"
#include "host/services/ImageTable.h"
#include "library/events/FocusMoves.h"
#include "library/events/KeyboardHandling.h"
#include "library/events/MouseHandling.h"
#include "library/groups/DefaultButton.h"
#include "library/groups/GroupSetup.h"
#include "library/groups/LinkedTabs.h"
#include "library/items/ItemNames.h"
#include "library/items/Lifecycle.h"

namespace events_test {

// A cleared status is still journalled, as the bare word "status" without a trailing space, so
// tests can tell it from no status change.
void JournalObserver::statusChanged(std::string_view text) {
    lines.push_back(text.empty() ? std::string("status") : "status " + std::string(text));
}
void JournalObserver::infoBox(std::string_view title, std::string_view text) {
    lines.push_back("info " + std::string(title) + " | " + std::string(text));
}
void JournalObserver::focusMoved(host::FormInstance&, std::string_view objectName) {
    lines.push_back("focus " + std::string(objectName));
}
void JournalObserver::arrivalRefused(host::FormInstance&, std::string_view objectName) {
    lines.push_back("refused " + std::string(objectName));
}

// A field that the record leaves unset prints as "?", so a missing level2 reads "level2=?" and
// cannot pass for "level2=0".
std::string operateLine(const olva::OvxRecord& record) {
    auto number = [](const std::optional<std::int16_t>& field) {
        return field ? std::to_string(*field) : std::string("?");
    };
    return "operate item=" + (record.ovxUio ? record.ovxUio->name() : std::string("?")) +
           " group=" + number(record.ovxGroupId) + " type=" + number(record.ovxType) +
           " status=" + number(record.ovxStatus) + " level=" + number(record.ovxLevelId) +
           " level1=" + number(record.ovxLevel1) + " level2=" + number(record.ovxLevel2);
}

// Spells the expected text exactly as state() builds it, so the two must change together. The
// groups stand here in the order that state() sorts them into, and a "-" leaves a group out, as
// state() does for a group without an active item. The default is fixed as #ovx001; a form opened
// without a named default gives "default=-" in state(), which this cannot express.
std::string stateOf(const std::string& focus, const std::string& pressed, const std::string& defaultLook,
                    const std::string& button, const std::string& topTab, const std::string& sideTab) {
    std::string active;
    const std::pair<const char*, const std::string*> groups[] = {
        {"#btnBox_01", &button}, {"#ovxTabs_01", &topTab}, {"#ovxTabs_02", &sideTab}};
    for (const auto& [group, item] : groups) {
        if (*item == "-") continue;
        active += (active.empty() ? "" : ",") + std::string(group) + ":" + *item;
    }
    return "focus=" + focus + " pressed=" + pressed + " default=#ovx001:" + defaultLook + " active=" + active;
}

namespace {

// Ties the "module" entry of the form description to the program that open() provides; both must
// use the same name.
constexpr const char* moduleName = "eventsForm";
// Each code is added to each offset to name a picture file: 501 and 3000 give 3501.png, and six
// codes by five offsets make 30 files. The codes are the numbers in the item names of
// description(), so an item with a new number needs its code here.
constexpr std::int16_t itemCodes[] = {1, 2, 4, 5, 501, 502};
constexpr std::int16_t imageOffsets[] = {1000, 3000, 5000, 7000, 9000};
const char* const groupNames[] = {"#btnBox_01", "#ovxTabs_01", "#ovxTabs_02"};

// mkdtemp() writes the unique name over the X's in place, so it needs a writable string that ends
// in them. Each fixture gets its own directory, and tests that run side by side do not share
// files.
std::filesystem::path makeScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "olva-events-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
    return pattern;
}

// The name and parent go into the JSON unescaped, so they must hold no quotation mark or
// backslash. The same goes for label() and field().
std::string bitmap(const std::string& name, const std::string& parent, int x, int y, int width, int height) {
    return R"({ "class": "Bitmap", "name": ")" + name + R"(", "parent": ")" + parent + R"(", "rect": [)" +
           std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(width) + ", " +
           std::to_string(height) + R"(], "tabStop": true })";
}

// The text is inset by 60 at the sides and 30 above and below: in a 1200 by 300 item the rectangle
// is 60, 30, 1080, 240. That margin is what lets pointOn() hit the item itself at 20, 10; a
// smaller inset would put the label under the pointer.
std::string label(const std::string& parent, const std::string& text, int width, int height) {
    return R"({ "class": "Text", "parent": ")" + parent + R"(", "rect": [60, 30, )" + std::to_string(width - 120) +
           ", " + std::to_string(height - 60) + R"(], "text": ")" + text + R"(" })";
}

std::string field(const std::string& name, int y) {
    return R"({ "class": "Field", "name": ")" + name + R"(", "rect": [6600, )" + std::to_string(y) +
           R"(, 2000, 360], "tabStop": true })";
}

// The second tab group lies inside #Box45, unlike the other two groups, so tests also cover a
// group whose full name has a further container in it. The three fields and #logo belong to no
// group.
std::string description() {
    std::vector<std::string> objects;
    objects.push_back(R"({ "class": "Box", "name": "#btnBox_01", "rect": [150, 150, 6000, 450] })");
    const char* const buttons[] = {"#ovx001", "#ovx002", "#ovx005", "#ovx004"};
    for (int index = 0; index < 4; ++index)
        objects.push_back(bitmap(buttons[index], "#btnBox_01", index * 1500, 0, 1200, 300));
    objects.push_back(R"({ "class": "Box", "name": "#ovxTabs_01", "rect": [150, 900, 6000, 450] })");
    for (int index = 1; index <= 4; ++index) {
        const std::string name = "#ovx501_0" + std::to_string(index);
        objects.push_back(bitmap(name, "#ovxTabs_01", (index - 1) * 1500, 0, 1200, 300));
        objects.push_back(label(name, "Top " + std::to_string(index), 1200, 300));
    }
    objects.push_back(R"({ "class": "Box", "name": "#Box45", "rect": [150, 1650, 3000, 3000] })");
    objects.push_back(R"({ "class": "Box", "name": "#ovxTabs_02", "parent": "#Box45", "rect": [150, 150, 2400, 2700] })");
    for (int index = 1; index <= 6; ++index) {
        const std::string name = "#ovx502_0" + std::to_string(index);
        objects.push_back(bitmap(name, "#ovxTabs_02", 0, (index - 1) * 420, 2100, 360));
        objects.push_back(label(name, "Side " + std::to_string(index), 2100, 360));
    }
    objects.push_back(field("#listField", 1650));
    objects.push_back(field("#plainField", 2250));
    objects.push_back(field("#hookField", 2850));
    objects.push_back(R"({ "class": "Bitmap", "name": "#logo", "rect": [6600, 3450, 600, 600] })");

    std::string text = R"({ "title": "Events", "module": ")" + std::string(moduleName) +
                       R"(", "page": { "width": 9000, "height": 6000 }, "objects": [)";
    // The comma goes before each object but the first, since JSON allows none after the last.
    for (std::size_t index = 0; index < objects.size(); ++index) text += (index ? ",\n" : "\n") + objects[index];
    return text + "\n] }\n";
}

// The content of the pictures does not vary, only their file names do: every one is the same 2 by
// 2 square of a single colour. A failure throws, which ends the fixture's constructor before any
// test body runs.
void writeImageTable(const std::filesystem::path& directory) {
    const std::filesystem::path pictures = directory / "pictures";
    std::filesystem::create_directory(pictures);
    for (std::int16_t code : itemCodes) {
        for (std::int16_t offset : imageOffsets) {
            auto png = host::Picture::fromPixels(2, 2, std::vector<std::uint32_t>(4, 0xFF204060)).pngBytes();
            // The stream closes at the end of each round, so every picture is complete on disk
            // before buildImageTable() reads the folder.
            std::ofstream file(pictures / (std::to_string(code + offset) + ".png"), std::ios::binary);
            file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }
    std::string error;
    if (!host::buildImageTable(pictures, directory / "ovxIcons.db", error))
        throw std::runtime_error("cannot build the image table: " + error);
}

host::UIObject attached(host::Host& host, std::string_view name) {
    host::UIObject uio(host);
    uio.attach(name);
    return uio;
}

// The methods of the test form: the group glue on every group box, the form's pre-filters
// and notifications, and the fields' own methods.
class EventsProgram final : public host::FormProgram {
public:
    EventsProgram(host::Host& host, olva::Instance& lib, FormSetup setup, JournalObserver& observer,
                  std::function<void(const olva::OvxRecord&)>& onOperate, std::function<void()>& hookCode,
                  std::function<void()>& departHook)
        : host_(host),
          lib_(lib),
          setup_(setup),
          observer_(observer),
          onOperate_(onOperate),
          hookCode_(hookCode),
          departHook_(departHook) {}

    void install(host::MethodTable& methods) override {
        methods.on<host::Event>("", "open", [this](host::Event&) { openForm(); });
        // The library is asked only in the pre-filter pass. Its answer is not used for entering
        // and leaving, so the host's default goes ahead; in keyPhysical below, a key that the
        // library has handled stops the default.
        methods.on<host::MouseEvent>("", "mouseEnter", [this](host::MouseEvent& event) {
            if (event.isPreFilter()) olva::isInOut4olva(lib_, event);
        });
        methods.on<host::MouseEvent>("", "mouseExit", [this](host::MouseEvent& event) {
            if (event.isPreFilter()) olva::isInOut4olva(lib_, event);
        });
        methods.on<host::KeyEvent>("", "keyPhysical", [this](host::KeyEvent& event) {
            if (event.isPreFilter() && olva::anyKey(lib_, event)) event.disableDefault();
        });
        // The line is journalled before the test's callback runs, so anything the callback causes
        // stands after its "operate" line.
        methods.onCustom("", "ovxOperate", [this](host::Arguments& arguments) {
            const auto& record = host::argument<olva::OvxRecord>(arguments, 0);
            observer_.lines.push_back(operateLine(record));
            if (onOperate_) onOperate_(record);
        });
        methods.onCustom("", "ovxRightClick", [this](host::Arguments& arguments) {
            observer_.lines.push_back("rightclick " + host::argument<host::UIObject>(arguments, 0).name());
        });
        for (const char* group : groupNames) installGroupGlue(methods, group);

        // The list is what switches the default push button on and off: arriving shows it,
        // departing hides it. #plainField has no such methods, so tests can compare the two.
        methods.on<host::MoveEvent>("#listField", "arrive", [this](host::MoveEvent&) { olva::ovxDefaultOn(lib_); });
        methods.on<host::MoveEvent>("#listField", "depart", [this](host::MoveEvent&) { olva::ovxDefaultOff(lib_); });
        // The way in for inForm(): whatever hookCode holds runs here, while the form is handling
        // an action. The default is disabled even with no code set, so the command that carries
        // the call does nothing to the field itself.
        methods.on<host::ActionEvent>("#hookField", "action", [this](host::ActionEvent& event) {
            if (hookCode_) hookCode_();
            event.disableDefault();
        });
        methods.on<host::MoveEvent>("#hookField", "depart", [this](host::MoveEvent&) {
            if (departHook_) departHook_();
        });
    }

private:
    // Every group is initialised before the tabs are linked or the default is named, because those
    // calls refer to boxes and items of these groups. The two optional steps follow the FormSetup
    // given to open().
    void openForm() {
        for (const char* group : groupNames) olva::ovxInit(lib_, attached(host_, group), 1);
        if (setup_.linkTabs) olva::ovxLinkAttach(lib_, attached(host_, "#ovxTabs_01"), attached(host_, "#ovxTabs_02"));
        if (setup_.nameDefault) olva::ovxDefaultAttach(lib_, attached(host_, "#ovx001"));
    }

    // Passes the events of one group box to the library, pairing the host's method name with the
    // word the library takes, such as mouseRightDown with "rightDown". In each case a true answer
    // means handled, and the host's default is then disabled.
    void installGroupGlue(host::MethodTable& methods, const char* group) {
        const std::pair<const char*, const char*> mouseWords[] = {
            {"mouseDown", "down"}, {"mouseUp", "up"}, {"mouseClick", "click"},
            {"mouseRightDown", "rightDown"}, {"mouseRightUp", "rightUp"}};
        for (const auto& [method, word] : mouseWords) {
            // The word is captured as a string of its own, because the method table keeps the
            // lambda after the loop has ended.
            methods.on<host::MouseEvent>(group, method, [this, word = std::string(word)](host::MouseEvent& event) {
                // A mouse event aimed at the box itself, in the gaps between items, is left to the
                // host; only events from objects inside the box go to the library.
                if (event.isTargetSelf()) return;
                if (olva::anyMouse(lib_, event, word)) event.disableDefault();
            });
        }
        for (const char* word : {"depart", "canArrive", "arrive"}) {
            methods.on<host::MoveEvent>(group, word, [this, word = std::string(word)](host::MoveEvent& event) {
                if (olva::anyMove(lib_, event, word)) event.disableDefault();
            });
        }
        methods.on<host::ActionEvent>(group, "action", [this](host::ActionEvent& event) {
            if (olva::anyAction(lib_, event)) event.disableDefault();
        });
        methods.on<host::Event>(group, "pushButton", [this](host::Event& event) {
            if (olva::anyEvent(lib_, event, "pushButton")) event.disableDefault();
        });
    }

    host::Host& host_;
    olva::Instance& lib_;
    FormSetup setup_;
    JournalObserver& observer_;
    // These three refer to the fixture's own members, so a test may set a callback after open()
    // and the next event uses it. The fixture must therefore outlive the form.
    std::function<void(const olva::OvxRecord&)>& onOperate_;
    std::function<void()>& hookCode_;
    std::function<void()>& departHook_;
};

host::Point centreOf(const host::Object& object) {
    const host::Rect rect = object.pageRect();
    return host::Point(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

}  // namespace

// The directory is made in the initialiser list because every step of the body needs it. The
// runtime is created before the library instance, which is built on it.
EventsForm::EventsForm() : directory(makeScratchDirectory()) {
    writeImageTable(directory);
    std::ofstream(directory / "events.json") << description();
    host::Settings settings;
    settings.formPath = directory;
    settings.modulePath = directory;
    settings.workingDirectory = directory;
    runtime = std::make_unique<host::Runtime>(settings, clock, observer);
    lib = std::make_unique<olva::Instance>(*runtime);
    olva::openLibrary(*lib);
}

// The order matters: the form closes while the library is still open, and the library instance
// goes before the runtime it was built on. The directory is removed last, with an error code
// instead of an exception, since a destructor must not throw.
EventsForm::~EventsForm() {
    if (form) runtime->closeForm(*form);
    olva::closeLibrary(*lib);
    lib.reset();
    runtime.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

// May be called again in one test to reopen the form with another set-up; the old form is closed
// first. The result is left in form rather than returned, because the ASSERT macros need a
// function that returns void.
void EventsForm::open(FormSetup setup) {
    if (form) {
        runtime->closeForm(*form);
        // Cleared at once, so that the destructor does not close the same form twice if a later
        // step throws.
        form = nullptr;
    }
    // The set-up is captured by value because the factory is kept beyond this call.
    runtime->provideProgram(moduleName, [this, setup](host::Host& host) {
        return std::make_unique<EventsProgram>(host, *lib, setup, observer, onOperate, hookCode, departHook);
    });
    std::string error;
    form = runtime->openFormFile(directory / "events.json", error);
    ASSERT_NE(form, nullptr) << error;
    ASSERT_TRUE(lib->olvaInitOkay);
    // The set-up's last batch stays in the paint batch; each test starts from an empty one.
    tables().bmpArray.empty();
    // Drops the lines journalled while the form opened, so a test sees only what its own input
    // causes.
    take();
}

// Finds an object by name or throws with that name, so a misspelt name ends the test with a clear
// message instead of a null pointer. For "#ovx501_03:label" the last six characters are cut off
// and the first child of #ovx501_03 is returned.
host::Object& EventsForm::object(std::string_view name) const {
    constexpr std::string_view labelSuffix = ":label";
    if (name.size() > labelSuffix.size() && name.substr(name.size() - labelSuffix.size()) == labelSuffix) {
        host::Object& item = object(name.substr(0, name.size() - labelSuffix.size()));
        if (item.children().empty()) throw std::runtime_error("no label in " + std::string(name));
        return *item.children().front();
    }
    host::Object* found = form->find(name);
    if (!found) throw std::runtime_error("no object " + std::string(name) + " on the test form");
    return *found;
}

// A bitmap is aimed at just inside its top left corner, clear of its label; anything else at
// its centre. "NAME:label" names the first object inside NAME.
host::Point EventsForm::pointOn(std::string_view objectName) const {
    const host::Object& target = object(objectName);
    if (!target.is(host::ObjectClass::bitmap)) return centreOf(target);
    const host::Rect rect = target.pageRect();
    return host::Point(rect.x + 20, rect.y + 10);
}

void EventsForm::pointerTo(std::string_view objectName) { runtime->pointerMove(*form, pointOn(objectName)); }
// buttonDown() is given no position, so the pointer has to be moved first. That move can itself
// raise enter and exit events, whose effects land in the same journal.
void EventsForm::press(std::string_view objectName) {
    pointerTo(objectName);
    runtime->buttonDown(*form, host::MouseButton::left);
}
void EventsForm::release() { runtime->buttonUp(*form, host::MouseButton::left); }
// With press() on one object and this on another, a test lets go of the button away from where it
// went down.
void EventsForm::releaseOver(std::string_view objectName) {
    pointerTo(objectName);
    release();
}
void EventsForm::hover(std::string_view objectName) { pointerTo(objectName); }
// A point on the page, which is 9000 by 6000, but clear of every object: the fields end at 8600
// across and #Box45 at 4650 down. Keep it clear when adding objects.
void EventsForm::hoverNowhere() { runtime->pointerMove(*form, host::Point(8800, 5800)); }
void EventsForm::click(std::string_view objectName) {
    press(objectName);
    release();
}
void EventsForm::rightPress(std::string_view objectName) {
    pointerTo(objectName);
    runtime->buttonDown(*form, host::MouseButton::right);
}
void EventsForm::rightReleaseOver(std::string_view objectName) {
    pointerTo(objectName);
    runtime->buttonUp(*form, host::MouseButton::right);
}
// Only the space bar comes with a character; other keys are sent with an empty one.
void EventsForm::key(int vCharCode) { runtime->keyPress(*form, vCharCode, vCharCode == host::VK_Space ? " " : ""); }
void EventsForm::focus(std::string_view objectName) { runtime->focusObject(*form, object(objectName)); }
void EventsForm::action(std::string_view objectName, int command) {
    runtime->raiseAction(*form, object(objectName), command);
}
// Calls the dispatcher directly, inside a runtime step. The step is declared first, so it outlasts
// the event.
void EventsForm::pushButtonEvent(std::string_view objectName) {
    host::Runtime::Step step(*runtime);
    host::GenericEvent event(*runtime, "pushButton");
    runtime->dispatcher().deliver(*form, object(objectName), event);
}

// Runs code from within the form's own event handling, by raising an action on #hookField whose
// method calls hookCode. It relies on the action being delivered before raiseAction() returns: the
// callers' lambdas write to local variables, and the hook is cleared right after.
void EventsForm::inForm(const std::function<void()>& code) {
    hookCode = code;
    runtime->raiseAction(*form, object("#hookField"), host::selectAll);
    hookCode = nullptr;
}

// The steps share one form, so each starts from the state the previous one left. EXPECT is used so
// that a failing step does not hide the later ones, and take() empties the journal, so each step
// answers only for its own lines.
void EventsForm::runSteps(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.input();
        EXPECT_EQ(take(), step.journal);
        EXPECT_EQ(state(), step.state);
    }
}

// Sends the event through the dispatcher, and so through the form's methods and the group glue.
// The result tells whether one of them disabled the default. An empty hitName means that no object
// was hit.
bool EventsForm::deliverMouse(std::string_view method, std::string_view targetName, std::string_view hitName) {
    host::Runtime::Step step(*runtime);
    host::MouseEvent event(*runtime, std::string(method));
    host::EventAccess::setObjectHit(event, hitName.empty() ? nullptr : &object(hitName));
    runtime->dispatcher().deliver(*form, object(targetName), event);
    return event.defaultDisabled();
}

// Calls the library itself, past the group glue, so the result is the library's own answer. The
// word "isInOut4olva" is a switch of this helper, choosing that function instead of anyMouse().
// The objects are looked up before inForm(), so an unknown name throws outside the form's event
// handling.
bool EventsForm::callAnyMouse(std::string_view word, std::string_view targetName, std::string_view hitName,
                              bool leftDown) {
    bool handled = false;
    host::Object& target = object(targetName);
    host::Object* hit = hitName.empty() ? nullptr : &object(hitName);
    inForm([&] {
        host::MouseEvent event(*runtime, "mouseMove");
        host::EventAccess::setTarget(event, &target);
        host::EventAccess::setObjectHit(event, hit);
        host::EventAccess::setButtons(event, leftDown, false, false);
        handled = word == "isInOut4olva" ? olva::isInOut4olva(*lib, event)
                                         : olva::anyMouse(*lib, event, word);
    });
    return handled;
}

// The key carries no character and no modifiers.
bool EventsForm::callAnyKey(int vCharCode, std::string_view targetName) {
    bool handled = false;
    host::Object& target = object(targetName);
    inForm([&] {
        host::KeyEvent event(*runtime, "keyPhysical");
        host::EventAccess::setTarget(event, &target);
        host::EventAccess::setKey(event, vCharCode, "", {});
        handled = olva::anyKey(*lib, event);
    });
    return handled;
}

bool EventsForm::callAnyAction(int command, std::string_view targetName) {
    bool handled = false;
    host::Object& target = object(targetName);
    inForm([&] {
        host::ActionEvent event(*runtime, "action");
        host::EventAccess::setTarget(event, &target);
        host::EventAccess::setActionId(event, command);
        handled = olva::anyAction(*lib, event);
    });
    return handled;
}

// The event is a pushButton whatever the word says; only the word passed to the library varies.
bool EventsForm::callAnyEvent(std::string_view word, std::string_view targetName) {
    bool handled = false;
    host::Object& target = object(targetName);
    inForm([&] {
        host::GenericEvent event(*runtime, "pushButton");
        host::EventAccess::setTarget(event, &target);
        handled = olva::anyEvent(*lib, event, word);
    });
    return handled;
}

// The destination serves as the event's target too. The error code has to be read inside the
// lambda, where the event still exists; callers that do not need it pass null.
bool EventsForm::callAnyMove(std::string_view word, std::string_view destinationName, int* errorCode) {
    bool handled = false;
    host::Object& destination = object(destinationName);
    inForm([&] {
        host::MoveEvent event(*runtime, "arrive");
        host::EventAccess::setTarget(event, &destination);
        host::EventAccess::setDestination(event, &destination);
        handled = olva::anyMove(*lib, event, word);
        if (errorCode) *errorCode = event.errorCode();
    });
    return handled;
}

// Moves the focus from the form's own code, in the middle of an event, whereas focus() moves it
// from outside through the runtime.
void EventsForm::formMovesFocusTo(std::string_view objectName) {
    const std::string name(objectName);
    inForm([&] {
        host::UIObject uio(*runtime);
        uio.attach(name);
        uio.moveTo();
    });
}

// The swap leaves the journal empty, so a second call straight after returns nothing.
std::vector<std::string> EventsForm::take() {
    std::vector<std::string> lines;
    lines.swap(observer.lines);
    return lines;
}

// The handle is narrowed to 16 bits for the library's key functions, so two forms have different
// keys only while their handles differ in those bits.
std::int16_t EventsForm::formKey() const { return static_cast<std::int16_t>(form->windowHandle()); }

std::string EventsForm::groupKeyOf(std::string_view groupName) const {
    return olva::groupKey(formKey(), object(groupName).fullName());
}

// The focus as the host knows it, which can differ from the "focus=" of state(): that one is the
// library's record, and it stays "-" while a plain field has the host's focus.
std::string EventsForm::hostFocus() const { return form->focus() ? form->focus()->name() : std::string("-"); }

// Describes this form's entries in the library's tables in the wording of stateOf(), with "-" for
// a missing entry. It changes nothing, so it can be called between inputs.
std::string EventsForm::state() {
    const std::string key = olva::formKeyText(formKey());
    auto entry = [](const std::string* value) { return value ? *value : std::string("-"); };
    std::string text = "focus=" + entry(tables().inFocusUio.find(key));
    const host::UIObject* pressed = tables().ovxPressed.find(key);
    text += " pressed=" + (pressed ? pressed->name() : std::string("-"));
    const std::string* defaultName = tables().defaultOvx.find(key);
    text += " default=" + entry(defaultName);
    // Being in the table is what counts as shown, not the value stored, which is why
    // givenDefaultShown(false) removes the entry instead of storing false.
    if (defaultName) text += tables().defaultSet.contains(key) ? ":shown" : ":hidden";

    std::vector<std::string> active;
    // The dot ends the key, so that a form with key 910 does not pick up the entries of form 9100.
    const std::string prefix = key + ".";
    tables().activeItm.forEach([&](const std::string& groupKey, const std::string& itemName) {
        if (groupKey.size() <= prefix.size() || !host::equalsNoCase(groupKey.substr(0, prefix.size()), prefix)) return;
        // The rest of the key is the group's full name; it is turned back into the short name, and
        // kept as it is when the form has no such object.
        const host::Object* group = form->find(groupKey.substr(prefix.size()));
        active.push_back((group ? group->name() : groupKey.substr(prefix.size())) + ":" + itemName);
    });
    // Sorted without regard to case, so the text does not depend on the order in which the table
    // is walked.
    std::sort(active.begin(), active.end(),
              [](const std::string& a, const std::string& b) { return host::lower(a) < host::lower(b); });
    text += " active=";
    for (std::size_t index = 0; index < active.size(); ++index) text += (index ? "," : "") + active[index];
    return text;
}

// Writes the library's record alone and leaves the host's focus where it is, so a test can start
// from a state in which the two disagree. No value removes the record.
void EventsForm::givenFocusRecord(std::optional<std::string> itemName) {
    const std::string key = olva::formKeyText(formKey());
    if (itemName)
        tables().inFocusUio.set(key, *itemName);
    else
        tables().inFocusUio.removeItem(key);
}

// Sets or removes the active item in the table only; nothing is operated or repainted.
void EventsForm::givenActive(std::string_view groupName, std::optional<std::string> itemName) {
    if (itemName)
        tables().activeItm.set(groupKeyOf(groupName), *itemName);
    else
        tables().activeItm.removeItem(groupKeyOf(groupName));
}

// Marks the default as shown without painting it, so a test's next paint lines come from its own
// input.
void EventsForm::givenDefaultShown(bool shown) {
    const std::string key = olva::formKeyText(formKey());
    if (shown)
        tables().defaultSet.set(key, true);
    else
        tables().defaultSet.removeItem(key);
}

// Changes only the library's table. The object keeps the tabStop it has from the form description.
void EventsForm::givenNoTabStop(std::string_view objectName) {
    lib->ovxTabStop.set(olva::objectKey(formKey(), object(objectName).fullName()), false);
}

}  // namespace events_test
