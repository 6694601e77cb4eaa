#pragma once
// The host: open forms with their object trees, the one event thread's dispatch, focus,
// pointer capture, timers and services. Drivers (the desk, scripted sessions, tests) feed it
// input and read what it shows through an Observer.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "host/api/Events.h"
#include "host/api/Geometry.h"
#include "host/api/Host.h"
#include "host/runtime/Clock.h"
#include "host/runtime/Observer.h"
#include "host/runtime/modules/Settings.h"
#include "host/runtime/text/TextMeasure.h"

namespace host {

class FormInstance;  // an open form: its tree, focus, program and methods (FormInstance.h)
class Object;        // one object of a form's tree (Object.h)
class ModuleRegistry;
class Dispatcher;
class Timers;
class TableBinding;
class FormProgram;

enum class MouseButton { left, right };

class Runtime final : public Host {
public:
    Runtime(Settings settings, Clock& clock, Observer& observer);
    ~Runtime() override;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Forms. openForm finds a description by title ("Demo #1") or file name ("ovx_Base"),
    // loads and checks it, loads its module and runs its open methods; on failure it returns
    // nullptr and error says which file and what is wrong.
    FormInstance* openForm(std::string_view titleOrFileName, std::string& error);
    FormInstance* openFormFile(const std::filesystem::path& description, std::string& error);
    void closeForm(FormInstance& form);
    std::vector<FormInstance*> openForms() const;
    FormInstance* findForm(std::string_view titleOrFileName) const;
    FormInstance* findForm(std::uint16_t windowHandle) const;
    // The window handle the next form gets (unless an open form holds it): a replay gives its
    // forms the handles they had in the session it replays.
    std::uint16_t nextWindowHandle() const;
    void setNextWindowHandle(std::uint16_t handle);

    // Input, one event at a time. Points are on the form's page, in twips.
    void pointerMove(FormInstance& form, Point point);
    void pointerLeave(FormInstance& form);  // off every object of the form
    // A left press in a text with the focus puts its cursor at the pointer (Shift: selects to
    // there), and moves with the button held select; a press on a memo's scroll bar scrolls.
    void buttonDown(FormInstance& form, MouseButton button, bool shift = false);
    void buttonUp(FormInstance& form, MouseButton button);
    // The left button pressed and released twice in a row at the pointer's place (after the
    // two clicks themselves): selects the word under the pointer in the text with the focus.
    void doubleClick(FormInstance& form);
    // The mouse wheel turned over point by lines (positive towards the end of the text):
    // scrolls the memo under the pointer. Each notch of a wheel turns wheelLinesPerNotch lines.
    void wheel(FormInstance& form, Point point, std::int32_t lines);
    static constexpr std::int32_t wheelLinesPerNotch = 3;
    // A physical key; character is the typed text for printable keys.
    void keyPress(FormInstance& form, int vCharCode, std::string_view character, KeyModifiers modifiers = {});
    // Text from the clipboard of the person's system: it becomes the host's clipboard and is
    // pasted into the object with the focus in one step (the action editPaste).
    void paste(FormInstance& form, std::string_view text);
    // Raises an action on the object with the focus, as its key would (copy and cut from the
    // page's clipboard events); nothing when no object has the focus.
    void actOnFocus(FormInstance& form, int command);
    // The host moves its focus to object on its own, as when a person clicks into a field.
    bool focusObject(FormInstance& form, Object& object);

    // Timers: runs every timer that has fallen due by the clock's time, in order of due time.
    void runDueTimers();
    // Virtual clock: moves time on by milliseconds, running the timers that fall due on the way.
    void advanceTime(std::int64_t milliseconds);
    std::optional<std::int64_t> nextTimerDue() const;
    // The unsaved edits of bound fields are kept on disk within a second of a change
    // (EditJournal.h): when the next is due, and the keeping of those due by now. Time moved on
    // by advanceTime keeps them by itself; a host on the real clock calls keepDueEdits.
    std::optional<std::int64_t> nextEditKeeping() const;
    void keepDueEdits(std::int64_t now);

    // Moves the focus as the host does: depart, canArrive, arrive and setFocus run nested
    // before it returns. True when object has the focus afterwards.
    bool moveTo(FormInstance& form, Object& object);
    // Raises an action on object as the host would, with the host's default handling.
    void raiseAction(FormInstance& form, Object& object, int command);

    // A program supplied by the driver (tests, embedded forms) in place of the module file of
    // that name; the factory runs once for every opening of a form that names the module.
    using ProgramFactory = std::function<std::unique_ptr<FormProgram>(Host& host)>;
    void provideProgram(std::string_view moduleName, ProgramFactory factory);

    // The file a form module was loaded from; nothing while it is not loaded.
    std::optional<std::filesystem::path> formModuleFile(std::string_view moduleName) const;
    // Unloads a form module so that the next form that names it loads its file anew (a module
    // built again). Refused (false) while a form that runs its code is open or not yet freed,
    // or the module is not loaded.
    bool unloadFormModule(std::string_view moduleName);
    // Loads a form module's file as it is now, so that the forms opened from then on run the
    // new build while those open keep theirs; false, with error, leaves the build in use.
    bool reloadFormModule(std::string_view moduleName, std::string& error);
    // Which build of a form module the forms opened from now on run; empty while it is not loaded.
    std::string formModuleBuild(std::string_view moduleName) const;

    // One input step or service call from outside; nested steps share the outermost one.
    // When the outermost step ends, forms closed during it are freed, library modules whose
    // last use was released during it are closed and unloaded, and changed forms are shown
    // (unless screen updates are held).
    class Step {
    public:
        explicit Step(Runtime& runtime);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        Runtime& runtime_;
    };

    Dispatcher& dispatcher();
    Timers& timers();
    TableBinding& tables();

    // The host's clipboard: what the last copy or cut took, or the last paste brought.
    const std::string& clipboardText() const { return clipboard_; }
    void setClipboardText(std::string_view text);

    // How the host measures texts for their layout: the renderer's fonts where a driver set
    // them (the desk, scripted sessions, pictures), else every character the same width.
    const TextMeasure& textMeasure() const { return *textMeasure_; }
    void setTextMeasure(std::shared_ptr<const TextMeasure> measure);
    // A driver that shows no frames (a scripted session) lets the scroll that keeps a field's
    // cursor in view wait until something reads it (FieldScrolling.h): typing lays nothing out.
    void letRevealsWait(bool wait) { revealsWait_ = wait; }

    const std::string& statusText() const { return status_; }
    bool screenUpdatesHeld() const;
    Clock& clock() { return clock_; }
    Observer& observer() { return observer_; }
    const Settings& settings() const { return settings_; }
    ModuleRegistry& modules();

    // Host services (Host.h).
    void message(std::string_view text) override;
    void msgInfo(std::string_view title, std::string_view text) override;
    void beep() override;
    void sleep(std::int32_t milliseconds) override;
    void delayScreenUpdates(bool hold) override;
    TimeOfDay time() override;
    Date today() override;
    std::filesystem::path workingDirectory() override;
    std::vector<std::filesystem::path> formImageTables() override;
    bool isFile(std::string_view name) override;
    int enumFileList(std::string_view pattern, std::string_view table) override;
    UIObject self() override;
    UIObject subject() override;
    Form currentForm() override;
    std::uint16_t currentWindowHandle() override;
    ModuleInstance* acquireModule(std::string_view name) override;
    void releaseModule(std::string_view name) override;
    void journal(std::string_view line) override;
    bool journalWanted() const override { return observer_.wantsJournal(); }

private:
    void finishOutermostStep();
    std::uint16_t unusedWindowHandle();
    void showChangedForms();
    // Hands every form that changed to the observer; their cursors are in view already.
    void paintChangedForms();
    // The focus text of each open form scrolls to show its cursor where it moved.
    void revealCursors();

    struct State;
    Settings settings_;
    Clock& clock_;
    Observer& observer_;
    std::string status_;
    std::string clipboard_;
    std::shared_ptr<const TextMeasure> textMeasure_;
    bool revealsWait_ = false;
    std::unique_ptr<State> state_;
};

// The Runtime behind a handle's Host, or nullptr for another kind of Host. Runtime is final,
// so comparing the exact type answers as a dynamic_cast would, without its search; handles ask
// this on every operation.
inline Runtime* runtimeOf(Host* host) {
    return host != nullptr && typeid(*host) == typeid(Runtime) ? static_cast<Runtime*>(host) : nullptr;
}

}  // namespace host
