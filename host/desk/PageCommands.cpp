#include "host/desk/PageCommands.h"

#include "host/runtime/objects/FormInstance.h"

namespace host::desk {

namespace {

// The window must be open on entry, since the first lookup is used unchecked; inputTask has found
// the form before it calls this.
void handlePointer(Runtime& runtime, std::uint16_t window, const PointerInput& pointer) {
    FormInstance* form = runtime.findForm(window);
    switch (pointer.kind) {
    case PointerInput::Kind::leave: runtime.pointerLeave(*form); return;
    case PointerInput::Kind::move: runtime.pointerMove(*form, pointer.point); return;
    case PointerInput::Kind::wheel: runtime.wheel(*form, pointer.point, pointer.lines); return;
    // These three leave the switch to share the move below, so that the form sees the pointer
    // arrive before the button acts.
    case PointerInput::Kind::doubleClick:
    case PointerInput::Kind::press:
    case PointerInput::Kind::release: break;
    }
    runtime.pointerMove(*form, pointer.point);
    // Crossing into the place may have run methods that closed the form.
    form = runtime.findForm(window);
    if (form == nullptr) return;
    if (pointer.kind == PointerInput::Kind::press)
        runtime.buttonDown(*form, pointer.button, pointer.shift);
    else if (pointer.kind == PointerInput::Kind::release)
        runtime.buttonUp(*form, pointer.button);
    else
        runtime.doubleClick(*form);
}

void handleClipboard(Runtime& runtime, FormInstance& form, const ClipboardInput& clipboard) {
    switch (clipboard.kind) {
    case ClipboardInput::Kind::copy: runtime.actOnFocus(form, editCopySelection); return;
    case ClipboardInput::Kind::cut: runtime.actOnFocus(form, editCutSelection); return;
    case ClipboardInput::Kind::paste: runtime.paste(form, clipboard.text); return;
    }
}

// Each key may run methods that close the form: the rest of the text then goes nowhere.
void typeText(Runtime& runtime, std::uint16_t window, const TextInput& text) {
    // The form is looked up for each stroke, because a pointer kept from the one before could
    // dangle.
    for (const play::KeyStroke& stroke : text.strokes) {
        FormInstance* form = runtime.findForm(window);
        if (form == nullptr) return;
        runtime.keyPress(*form, stroke.vCharCode, stroke.character, stroke.modifiers());
    }
}

bool endsComposition(const PageInput& input) {
    const auto* pointer = std::get_if<PointerInput>(&input.input);
    return pointer == nullptr || (pointer->kind != PointerInput::Kind::move && pointer->kind != PointerInput::Kind::leave);
}

}  // namespace

EventThread::Task inputTask(PageInput input, DeskScreen& screen, SessionRecorder& recorder) {
    return [input = std::move(input), &screen, &recorder](Runtime& runtime) {
        recorder.recordInput(runtime, input);
        // The timers that ran as the recording caught up may have closed the form.
        FormInstance* form = runtime.findForm(input.window);
        if (form == nullptr) return;
        screen.beginInput(input.tag, input.window);
        // Input that reaches the form ends a composition shown in it (a commit arrives as
        // text, and is typed where the composition stood); the pointer passing over does not.
        if (endsComposition(input)) form->dropPreEdit();
        if (const auto* pointer = std::get_if<PointerInput>(&input.input)) {
            handlePointer(runtime, input.window, *pointer);
        } else if (const auto* clipboard = std::get_if<ClipboardInput>(&input.input)) {
            handleClipboard(runtime, *form, *clipboard);
        } else if (const auto* key = std::get_if<KeyInput>(&input.input)) {
            runtime.keyPress(*form, key->stroke.vCharCode, key->stroke.character, key->stroke.modifiers());
        } else {
            typeText(runtime, input.window, std::get<TextInput>(input.input));
        }
        screen.publishSelection(input.window, answersWithSelection(input));
    };
}

EventThread::Task openTask(std::string title, PageState& page, SessionRecorder& recorder) {
    return [title = std::move(title), &page, &recorder](Runtime& runtime) {
        // A title already open ends the task here: nothing is recorded and the notice stays as it
        // was.
        if (runtime.findForm(title) != nullptr) return;
        recorder.recordOpen(runtime, title);
        std::string error;
        FormInstance* form = runtime.openForm(title, error);
        // Called with a null form too, so that each recordOpen is followed by its end even when
        // opening failed.
        recorder.openEnded(runtime, form);
        // The note of a form that failed to open holds until a form opens.
        if (form == nullptr) page.setNotice("cannot open " + title + ": " + error);
        else page.setNotice("");
    };
}

EventThread::Task closeTask(std::uint16_t window, SessionRecorder& recorder) {
    return [window, &recorder](Runtime& runtime) {
        // Recording comes before the lookup, so a form that closes meanwhile is not reached
        // through an old pointer.
        recorder.recordClose(runtime, window);
        if (FormInstance* form = runtime.findForm(window)) runtime.closeForm(*form);
    };
}

EventThread::Task activeWindowTask(std::optional<std::uint16_t> window, DeskScreen& screen) {
    return [window, &screen](Runtime&) { screen.setActiveWindow(window); };
}

EventThread::Task composingTask(ComposingRequest composing, DeskScreen& screen) {
    return [composing = std::move(composing), &screen](Runtime&) {
        screen.setComposing(composing.window, composing.text, composing.cursor);
    };
}

EventThread::Task repaintTask(DeskScreen& screen) {
    return [&screen](Runtime&) { screen.repaintAll(); };
}

EventThread::Task keepLayoutTask(DeskLayout layout, PageState& page, std::filesystem::path directory) {
    return [layout = std::move(layout), &page, directory = std::move(directory)](Runtime& runtime) {
        // Only the forms open now: a page may report a window that has closed since, and its
        // titles are no list of forms to open at the next start.
        std::vector<std::string> open;
        for (FormInstance* form : runtime.openForms()) open.push_back(form->title());
        const DeskLayout kept = layoutOfOpened(layout, open);
        page.setLayout(layoutJson(kept));
        std::string error;
        if (!keepLayout(directory, kept, error))
            page.setNotice("cannot keep the windows' places in " + directory.string() + ": " + error);
    };
}

std::string coalescingKeyOf(const PageInput& input) {
    const auto* pointer = std::get_if<PointerInput>(&input.input);
    // Moves in window 3 share the key "move 3", and those in window 4 have their own, so moves in
    // different windows do not replace each other.
    if (pointer == nullptr || pointer->kind != PointerInput::Kind::move) return {};
    return "move " + std::to_string(input.window);
}

}  // namespace host::desk
