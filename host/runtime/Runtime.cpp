#include "host/runtime/Runtime.h"

#include <algorithm>

#include "host/api/Text.h"
#include "host/runtime/input/Dispatcher.h"
#include "host/runtime/input/FieldScrolling.h"
#include "host/runtime/input/EventAccess.h"
#include "host/runtime/FocusMoves.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/modules/FormLoader.h"
#include "host/runtime/modules/FormModules.h"
#include "host/runtime/objects/ObjectAccess.h"
#include "host/runtime/data/TableBinding.h"
#include "host/runtime/Timers.h"
#include "host/runtime/text/UnicodeText.h"
#include "host/services/FileEnumeration.h"
#include "host/runtime/input/EditJournal.h"
#include "host/services/ImageTable.h"
#include "host/services/ModuleRegistry.h"
#include "host/services/TableStore.h"
#include "host/services/WorkingFiles.h"

namespace host {

namespace {

// Lowest handle given out: setNextWindowHandle raises smaller values to it, and the search in
// unusedWindowHandle wraps from 65535 back to it.
constexpr std::uint16_t firstWindowHandle = 9100;
constexpr std::int64_t millisecondsPerDay = 86'400'000;

// Rounds towards minus infinity, where plain division rounds towards zero: -1 / 86400000 is 0 with
// a remainder and unlike signs, so the result is -1. Times before 1970 need this to land in the
// right day.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

// Declared so that destruction runs from the bottom up: forms (with their programs and the
// library handles these hold) first, then the library modules, then the form modules whose
// code the programs ran.
struct Runtime::State {
    State(Runtime& runtime, const Settings& settings)
        : formModules(settings.modulePath, runtime),
          modules(settings.modulePath, runtime),
          dispatcher(runtime),
          tables(settings.workingDirectory,
                 settings.tableStore ? settings.tableStore
                                     : makeSqliteTableStore(settings.workingDirectory, settings.durability)),
          edits(settings.workingDirectory, settings.durability) {}

    FormModules formModules;
    ModuleRegistry modules;
    Dispatcher dispatcher;
    Timers timers;
    TableBinding tables;
    EditJournal edits;
    std::vector<FormInstance*> openNow;  // the open forms, as the end of each step lists them
    // Where the search for a free handle starts; the form may get a later one if this is in use.
    std::uint16_t nextWindowHandle = firstWindowHandle;
    // Number of Step objects alive; 0 means that no step is running.
    int stepDepth = 0;
    // Holds not yet released by delayScreenUpdates; changed forms are shown only at 0.
    int screenHolds = 0;
    // In order of opening, so a search by title or file name finds the form opened first.
    std::vector<std::unique_ptr<FormInstance>> open;
    std::vector<std::unique_ptr<FormInstance>> closed;  // freed when the outermost step ends
};

// settings_ is declared before state_ and so is ready when State reads it; the parameter has been
// moved from by then.
Runtime::Runtime(Settings settings, Clock& clock, Observer& observer)
    : settings_(std::move(settings)), clock_(clock), observer_(observer), textMeasure_(evenTextMeasure()),
      state_(std::make_unique<State>(*this, settings_)) {}

Runtime::~Runtime() {
    {
        // Closes the newest form first, with its close events and table writes. The block ends the
        // step before state_ is reset, because the end of a step still uses state_.
        Step step(*this);
        while (!state_->open.empty()) closeForm(*state_->open.back());
    }
    state_.reset();
}

Dispatcher& Runtime::dispatcher() { return state_->dispatcher; }
Timers& Runtime::timers() { return state_->timers; }
TableBinding& Runtime::tables() { return state_->tables; }
ModuleRegistry& Runtime::modules() { return state_->modules; }

void Runtime::provideProgram(std::string_view moduleName, ProgramFactory factory) {
    state_->formModules.provide(moduleName, std::move(factory));
}

std::optional<std::filesystem::path> Runtime::formModuleFile(std::string_view moduleName) const {
    return state_->formModules.fileOf(moduleName);
}

bool Runtime::unloadFormModule(std::string_view moduleName) {
    // A closed form is freed when the outermost step ends: until then its program, whose code
    // lives in the module, may still be on the stack.
    if (state_->stepDepth > 0) return false;
    // Closed forms count too, since they keep their program until they are freed.
    auto runsIt = [&](const std::unique_ptr<FormInstance>& form) { return equalsNoCase(form->moduleName(), moduleName); };
    if (std::any_of(state_->open.begin(), state_->open.end(), runsIt) ||
        std::any_of(state_->closed.begin(), state_->closed.end(), runsIt))
        return false;
    return state_->formModules.unload(moduleName);
}

bool Runtime::reloadFormModule(std::string_view moduleName, std::string& error) {
    return state_->formModules.reload(moduleName, error);
}

std::string Runtime::formModuleBuild(std::string_view moduleName) const {
    return state_->formModules.buildOf(moduleName);
}

// Steps.

// A library module released during a step may still have its code on the stack (a form that
// closes itself from inside a call into the library), so modules are unloaded only when the
// outermost step ends, after the forms closed during it are freed.
Runtime::Step::Step(Runtime& runtime) : runtime_(runtime) {
    // Only the outermost step starts holding modules; nested ones just count.
    if (++runtime_.state_->stepDepth == 1) runtime_.state_->modules.holdUnloading();
}

Runtime::Step::~Step() {
    // The depth is already 0 while finishOutermostStep runs, so a Step begun from there is an
    // outermost one with its own finish.
    if (--runtime_.state_->stepDepth == 0) runtime_.finishOutermostStep();
}

void Runtime::finishOutermostStep() {
    if (std::string saved; state_->tables.retryKeptEdits(clock_.now(), saved)) message(saved);
    for (const auto& form : state_->closed) state_->modules.formClosed(form->windowHandle());
    state_->closed.clear();
    state_->openNow.clear();  // filled in place: the room stays from step to step
    for (const auto& form : state_->open) state_->openNow.push_back(form.get());
    for (const std::string& field : state_->edits.afterStep(state_->openNow, clock_.now()))
        message(field + ": the unsaved words kept for it are back, not yet saved");
    state_->modules.unloadHeld();
    revealCursors();
    if (state_->screenHolds == 0) paintChangedForms();
}

void Runtime::revealCursors() {
    for (const auto& form : state_->open) {
        Object* focus = form->focus();
        if (focus == nullptr || !focus->cursorToReveal()) continue;
        if (revealsWait_)
            keepRevealWaiting(*focus, textMeasure_);
        else
            revealCursor(*focus, *textMeasure_);
    }
}

void Runtime::showChangedForms() {
    revealCursors();
    paintChangedForms();
}

void Runtime::paintChangedForms() {
    for (const auto& form : state_->open) {
        if (!form->changed) continue;
        form->changed = false;
        observer_.screenChanged(*form);
    }
}

// Forms.

FormInstance* Runtime::openForm(std::string_view titleOrFileName, std::string& error) {
    std::vector<std::string> unreadable;
    std::optional<std::filesystem::path> description =
        findFormDescription(settings_.formPath, titleOrFileName, &unreadable);
    if (!description) {
        error = "no form \"" + std::string(titleOrFileName) + "\" in " + settings_.formPath.text();
        // The form asked for may be one of these.
        for (const std::string& note : unreadable) error += "; passed over " + note;
        return nullptr;
    }
    return openFormFile(*description, error);
}

FormInstance* Runtime::openFormFile(const std::filesystem::path& description, std::string& error) {
    Step step(*this);
    std::unique_ptr<FormInstance> form = loadForm(description, error);
    if (form == nullptr) return nullptr;
    auto refuse = [&](const std::string& fault) -> FormInstance* {
        error = description.string() + ": " + fault;
        return nullptr;
    };

    std::string bindError;
    if (!state_->tables.bindForm(form->root(), bindError)) return refuse(bindError);

    if (!form->moduleName().empty()) {
        std::string moduleError;
        std::unique_ptr<FormProgram> program = state_->formModules.createProgram(form->moduleName(), moduleError);
        if (program == nullptr) return refuse(moduleError);
        try {
            program->install(form->methods());
        } catch (const std::exception& failure) {
            return refuse(std::string("the form's program failed to install: ") + failure.what());
        }
        form->setProgram(std::move(program));
        form->setModuleBuild(state_->formModules.buildOf(form->moduleName()));
        if (!form->methods().faults().empty()) return refuse(form->methods().faults().front());
    }

    form->setWindowHandle(unusedWindowHandle());
    FormInstance& opened = *state_->open.emplace_back(std::move(form));
    GenericEvent formOpen(*this, EventKind::open);
    dispatcher().deliver(opened, opened.root(), formOpen);
    for (Object* object : opened.objectsInContainmentOrder()) {
        if (opened.isClosed()) break;
        GenericEvent objectOpen(*this, EventKind::open);
        dispatcher().deliver(opened, *object, objectOpen);
    }
    if (opened.isClosed()) {
        error = description.string() + ": the form closed itself while opening";
        return nullptr;
    }
    observer_.formOpened(opened);
    return &opened;
}

// Returns the first free handle from nextWindowHandle on and leaves the counter one past it: with
// 9100 in use it returns 9101 and leaves 9102. Closed forms hold their handles until they are
// freed.
std::uint16_t Runtime::unusedWindowHandle() {
    auto inUse = [this](std::uint16_t handle) {
        auto holds = [handle](const std::unique_ptr<FormInstance>& form) { return form->windowHandle() == handle; };
        return std::any_of(state_->open.begin(), state_->open.end(), holds) ||
               std::any_of(state_->closed.begin(), state_->closed.end(), holds);
    };
    std::uint16_t handle = state_->nextWindowHandle;
    while (inUse(handle)) handle = handle == 0xFFFF ? firstWindowHandle : static_cast<std::uint16_t>(handle + 1);
    state_->nextWindowHandle = handle == 0xFFFF ? firstWindowHandle : static_cast<std::uint16_t>(handle + 1);
    return handle;
}

void Runtime::closeForm(FormInstance& form) {
    if (form.isClosed() || form.isClosing()) return;
    Step step(*this);
    form.markClosing();
    GenericEvent formClose(*this, EventKind::close);
    dispatcher().deliver(form, form.root(), formClose);
    for (Object* object : form.objectsInContainmentOrder()) {
        GenericEvent objectClose(*this, EventKind::close);
        dispatcher().deliver(form, *object, objectClose);
    }
    std::string writeError;
    if (!state_->tables.writeEdits(form.root(), writeError))
        msgInfo("edits not saved", form.title() + ": " + writeError);
    state_->tables.releaseLocks(form.root());
    state_->edits.formClosed(form);

    form.markClosed();
    // A module's call may still be running for the form further up the stack: the modules
    // hear of the close when the outermost step ends.
    if (state_->stepDepth == 0) state_->modules.formClosed(form.windowHandle());
    auto found = std::find_if(state_->open.begin(), state_->open.end(),
                              [&form](const std::unique_ptr<FormInstance>& entry) { return entry.get() == &form; });
    if (found != state_->open.end()) {
        state_->closed.push_back(std::move(*found));
        state_->open.erase(found);
    }
    observer_.formClosed(form.title(), form.windowHandle());
}

// The list is a copy, so closing a form while walking it doesn't disturb the walk. A closed form's
// pointer holds only until the outermost step ends.
std::vector<FormInstance*> Runtime::openForms() const {
    std::vector<FormInstance*> forms;
    for (const auto& form : state_->open) forms.push_back(form.get());
    return forms;
}

FormInstance* Runtime::findForm(std::string_view titleOrFileName) const {
    for (const auto& form : state_->open)
        if (equalsNoCase(form->title(), titleOrFileName) ||
            equalsNoCase(form->descriptionPath().stem().string(), titleOrFileName))
            return form.get();
    return nullptr;
}

std::uint16_t Runtime::nextWindowHandle() const { return state_->nextWindowHandle; }

void Runtime::setNextWindowHandle(std::uint16_t handle) {
    state_->nextWindowHandle = handle < firstWindowHandle ? firstWindowHandle : handle;
}

FormInstance* Runtime::findForm(std::uint16_t windowHandle) const {
    for (const auto& form : state_->open)
        if (form->windowHandle() == windowHandle) return form.get();
    return nullptr;
}

bool Runtime::moveTo(FormInstance& form, Object& object) {
    Step step(*this);
    return moveFocus(*this, form, object);
}

bool Runtime::focusObject(FormInstance& form, Object& object) { return moveTo(form, object); }

// Timers.

void Runtime::runDueTimers() {
    Step step(*this);
    while (Object* object = state_->timers.takeDue(clock_.now())) {
        const std::int64_t ranAt = clock_.now();
        const std::optional<TimerSetting> before = object->timer();  // none for a one-shot timer
        FormInstance* form = object->form();
        TimerEvent timer(*this, EventKind::timer);
        dispatcher().deliver(*form, *object, timer);
        // A repeating timer, re-armed by its method or moved on by the host: did it keep its period?
        if (before && object->timer()) {
            TimerSetting& after = *object->timer();
            const bool keptPeriod = after.interval == before->interval && after.due == ranAt + before->interval;
            after.runsKeepingPeriod = keptPeriod ? before->runsKeepingPeriod + 1 : 0;
        }
    }
}

void Runtime::advanceTime(std::int64_t milliseconds) {
    Step step(*this);
    auto* virtualClock = dynamic_cast<VirtualClock*>(&clock_);
    if (virtualClock == nullptr) {
        runDueTimers();
        keepDueEdits(clock_.now());
        return;
    }
    const std::int64_t until = virtualClock->now() + std::max<std::int64_t>(milliseconds, 0);
    const auto onlyShowsTime = [](const Object& object) {
        return object.form() != nullptr && object.form()->methods().timerOnlyShowsTheTime(object);
    };
    while (std::optional<std::int64_t> due = state_->timers.nextDue()) {
        if (*due > until) break;
        if (*due > virtualClock->now()) virtualClock->set(*due);
        // Runs that nothing sees between them: only the last one shows.
        if (auto lastRun = state_->timers.passOverUnseenRuns(virtualClock->now(), until, onlyShowsTime))
            virtualClock->set(*lastRun);
        runDueTimers();
    }
    if (virtualClock->now() < until) virtualClock->set(until);
    keepDueEdits(virtualClock->now());
}

std::optional<std::int64_t> Runtime::nextEditKeeping() const { return state_->edits.nextDue(); }

void Runtime::keepDueEdits(std::int64_t now) {
    const auto due = state_->edits.nextDue();
    if (!due || *due > now) return;
    std::string error;
    if (!state_->edits.keepChanged(error)) message(error);
}

std::optional<std::int64_t> Runtime::nextTimerDue() const { return state_->timers.nextDue(); }

// Services.

bool Runtime::screenUpdatesHeld() const { return state_->screenHolds > 0; }

void Runtime::message(std::string_view text) {
    status_ = std::string(text);
    observer_.statusChanged(status_);
}

void Runtime::msgInfo(std::string_view title, std::string_view text) { observer_.infoBox(title, text); }

void Runtime::beep() { observer_.beeped(); }

void Runtime::setClipboardText(std::string_view text) { clipboard_ = validUtf8(text); }

void Runtime::setTextMeasure(std::shared_ptr<const TextMeasure> measure) {
    // Null goes back to the measure the constructor chose, in which all characters have the same
    // width.
    textMeasure_ = measure != nullptr ? std::move(measure) : evenTextMeasure();
}

void Runtime::sleep(std::int32_t milliseconds) {
    std::int64_t duration = std::max<std::int32_t>(milliseconds, 0);
    clock_.sleep(duration);
    observer_.slept(duration);
}

void Runtime::delayScreenUpdates(bool hold) {
    if (hold) {
        ++state_->screenHolds;
        return;
    }
    if (state_->screenHolds > 0) --state_->screenHolds;
    // Within a step, what changed is shown when the step ends: one frame for each input.
    if (state_->screenHolds == 0 && state_->stepDepth == 0) showChangedForms();
}

TimeOfDay Runtime::time() {
    std::int64_t now = clock_.now();
    // Rounding down keeps the result within 0 to 86399999: for -1 the day is -1, and the time is
    // the last millisecond of that day.
    return TimeOfDay(now - floorDivide(now, millisecondsPerDay) * millisecondsPerDay);
}

Date Runtime::today() { return dateOfDay(floorDivide(clock_.now(), millisecondsPerDay)); }

std::filesystem::path Runtime::workingDirectory() { return settings_.workingDirectory; }

std::vector<std::filesystem::path> Runtime::formImageTables() {
    std::vector<std::filesystem::path> tables;
    const std::string fileName = std::string(imageTableName) + ".db";
    for (const std::filesystem::path& folder : settings_.formPath.folders()) {
        std::error_code failure;
        if (std::filesystem::is_regular_file(folder / fileName, failure)) tables.push_back(folder / fileName);
    }
    return tables;
}

bool Runtime::isFile(std::string_view name) {
    return findWorkingFile(settings_.workingDirectory, name).has_value();
}

int Runtime::enumFileList(std::string_view pattern, std::string_view table) {
    std::string listingError;
    const int added = state_->tables.store().appendFileListing(settings_.workingDirectory, pattern, table, listingError);
    // The forms that show the table show its new rows.
    for (const auto& form : state_->open) {
        std::string error;
        if (!state_->tables.refresh(form->root(), table, error) && !error.empty()) message(error);
    }
    return added;
}

UIObject Runtime::self() {
    // No frame means that no method is running; the handle is then made from a null object.
    // subject and currentForm do the same.
    const MethodFrame* frame = dispatcher().currentFrame();
    return ObjectAccess::handle(*this, frame != nullptr ? frame->self : nullptr);
}

UIObject Runtime::subject() {
    const MethodFrame* frame = dispatcher().currentFrame();
    return ObjectAccess::handle(*this, frame != nullptr ? frame->subject : nullptr);
}

Form Runtime::currentForm() {
    const MethodFrame* frame = dispatcher().currentFrame();
    return ObjectAccess::formHandle(*this, frame != nullptr ? &frame->form->root() : nullptr);
}

std::uint16_t Runtime::currentWindowHandle() {
    const MethodFrame* frame = dispatcher().currentFrame();
    return frame != nullptr && !frame->form->isClosed() ? frame->form->windowHandle() : 0;
}

ModuleInstance* Runtime::acquireModule(std::string_view name) { return state_->modules.acquire(name); }

void Runtime::releaseModule(std::string_view name) { state_->modules.release(name); }

void Runtime::journal(std::string_view line) { observer_.journal(line); }

}  // namespace host
