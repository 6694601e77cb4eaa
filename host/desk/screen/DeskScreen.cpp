#include "host/desk/screen/DeskScreen.h"

#include <iostream>
#include <memory>

#include "host/api/Geometry.h"
#include "host/desk/protocol/AccessibleTree.h"
#include "host/runtime/input/Dispatcher.h"
#include "host/runtime/input/FieldEditing.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/data/TableBinding.h"
#include "host/runtime/objects/TextView.h"
#include "host/runtime/input/FieldScrolling.h"
#include "host/runtime/Runtime.h"
#include "host/services/ModuleRegistry.h"
#include "host/services/TableStore.h"

namespace host::desk {

namespace {
constexpr std::string_view itemLibrary = "olva_Lib";
}

std::string moduleBuildLabel(const FormInstance& form) {
    if (form.moduleBuild().empty()) return {};
    return form.moduleName() + ".so " + form.moduleBuild().substr(0, 12);
}


void DeskScreen::attach(Runtime& runtime) {
    runtime_ = &runtime;
    runtime.setTextMeasure(painter_.textMeasure());
}

void DeskScreen::statusChanged(std::string_view text) {
    page_.setStatus(std::string(text), windowOfStep());
    showTableFault();
}

// The status line moves on with the next message; a lost connection to the tables stays in the
// page's notice until it is back. It is found by a read or a write, which a status message or a
// change of a form follows.
void DeskScreen::showTableFault() {
    if (runtime_ == nullptr) return;
    std::string fault = runtime_->tables().store().connectionFault();
    if (fault == tableFault_) return;
    tableFault_ = std::move(fault);
    page_.setNotice(tableFault_.empty() ? std::string() : "Tables: " + tableFault_);
}

void DeskScreen::infoBox(std::string_view title, std::string_view text) {
    // The person sees the forms as they stand behind the box, not as they were before the step.
    showPendingFrames();
    // A box that comes while the desk stops (edits that could not be saved) has no page to
    // show it: it goes where the person who stopped the desk can read it.
    if (!page_.showDialogAndWait(std::string(title), std::string(text), windowOfStep()))
        std::cerr << "olva desk: " << title << ": " << text << std::endl;
}

void DeskScreen::beeped() { page_.beep(); }

void DeskScreen::slept(std::int64_t) { showPendingFrames(); }

void DeskScreen::showPendingFrames() {
    if (runtime_ == nullptr || page_.isStopping() || runtime_->screenUpdatesHeld()) return;
    for (FormInstance* form : runtime_->openForms()) {
        if (!form->changed) continue;
        form->changed = false;
        publishFrame(*form, false);
    }
}

void DeskScreen::formOpened(FormInstance& form) {
    const Rect& page = form.page().rect();
    page_.addWindow({form.windowHandle(), form.title(), page.width / twipsPerPixel, page.height / twipsPerPixel,
                     moduleBuildLabel(form)});
    windows_[form.windowHandle()] = &form;
    const std::optional<std::uint16_t> wasActive = activeWindow_;
    activeWindow_ = form.windowHandle();
    if (wasActive) redrawFocusOf(*wasActive);
    publishFrame(form, true);
}

void DeskScreen::formClosed(std::string_view, std::uint16_t windowHandle) {
    painter_.forget(windowHandle);
    describer_.forget(windowHandle);
    windows_.erase(windowHandle);
    if (composingWindow_ == windowHandle) composingWindow_.reset();
    if (activeWindow_ == windowHandle) activeWindow_.reset();
    page_.removeWindow(windowHandle);
}

void DeskScreen::setActiveWindow(std::optional<std::uint16_t> window) {
    if (window == activeWindow_) return;
    const std::optional<std::uint16_t> wasActive = activeWindow_;
    activeWindow_ = window;
    if (wasActive) redrawFocusOf(*wasActive);
    if (window) redrawFocusOf(*window);
}

void DeskScreen::redrawFocusOf(std::uint16_t window) {
    auto shown = windows_.find(window);
    if (shown == windows_.end() || page_.isStopping()) return;
    publishFrame(*shown->second, false);
}

std::optional<std::uint16_t> DeskScreen::windowOfStep() const {
    if (runtime_ != nullptr) {
        const MethodFrame* frame = runtime_->dispatcher().currentFrame();
        if (frame != nullptr && frame->form != nullptr) return frame->form->windowHandle();
    }
    return inputWindow_;
}

void DeskScreen::screenChanged(FormInstance& form) {
    if (page_.isStopping()) return;
    publishFrame(form, false);
    showTableFault();
}

void DeskScreen::repaintAll() {
    if (runtime_ == nullptr) return;
    for (FormInstance* form : runtime_->openForms()) publishFrame(*form, true);
}

void DeskScreen::publishSelection(std::uint16_t window, bool answersInput) {
    if (runtime_ == nullptr || page_.isStopping()) return;
    FormInstance* form = runtime_->findForm(window);
    if (form == nullptr || !windows_.contains(window)) return;
    const Object* focus = form->focus();
    std::string selected = focus != nullptr && hasTextView(*focus) ? selectedText(*focus) : std::string();
    page_.setSelection(window, std::move(selected), currentInput_, answersInput);
}

std::optional<LookWithoutFocus> DeskScreen::focusItemWithoutFocusOf(FormInstance& form) {
    if (runtime_ == nullptr) return std::nullopt;
    ModuleRegistry& modules = runtime_->modules();
    // Only a library already open is asked: borrowing its instance then runs no open step.
    if (modules.useCount(itemLibrary) == 0) return std::nullopt;
    ModuleInstance* library = modules.acquire(itemLibrary);
    auto* report = dynamic_cast<StateReport*>(library);
    std::optional<LookWithoutFocus> look = report != nullptr ? report->focusItemWithoutFocus(form.windowHandle()) : std::nullopt;
    modules.release(itemLibrary);
    return look;
}

void DeskScreen::publishFrame(FormInstance& form, bool whole) {
    // What changed is read before the painter takes the list.
    describer_.noteChanges(form);
    publishPicture(form, whole);
    // After the picture, which the person waits for; the description goes when it changed.
    publishDescription(form, whole);
}

void DeskScreen::publishDescription(FormInstance& form, bool whole) {
    if (runtime_ == nullptr || !windows_.contains(form.windowHandle())) return;
    const bool withCaret = composingWindow_ == form.windowHandle();
    describer_.describe(*runtime_, form, page_, whole, withCaret);
}

void DeskScreen::setComposing(std::uint16_t window, std::string text, std::size_t cursor) {
    const std::optional<std::uint16_t> was = composingWindow_;
    composingWindow_ = text.empty() ? std::nullopt : std::optional(window);
    if (was && *was != window) showComposition(*was, {}, 0);
    showComposition(window, std::move(text), cursor);
    if (was == composingWindow_ || page_.isStopping()) return;
    // The focused field's cursor place comes into the window's description or goes from it.
    for (const std::optional<std::uint16_t>& changed : {was, composingWindow_}) {
        auto shown = changed ? windows_.find(*changed) : windows_.end();
        if (shown != windows_.end()) publishDescription(*shown->second, false);
    }
}

void DeskScreen::showComposition(std::uint16_t window, std::string text, std::size_t cursor) {
    FormInstance* form = runtime_ != nullptr ? runtime_->findForm(window) : nullptr;
    if (form == nullptr) return;
    Object* focus = form->focus();
    // Only where typing goes: a field that takes no typing shows no composition either.
    if (!text.empty() && focus != nullptr && hasTextView(*focus) && acceptsTyping(*focus)) {
        form->setPreEdit(std::move(text), cursor);
        revealCursor(*focus, runtime_->textMeasure());
    } else {
        form->dropPreEdit();
    }
    showPendingFrames();
}

void DeskScreen::publishPicture(FormInstance& form, bool whole) {
    // The open methods of a form may release held updates before the form has its window;
    // its first frame follows when it gets one, with every change marked until then.
    if (!windows_.contains(form.windowHandle())) return;
    if (whole) painter_.forget(form.windowHandle());
    const int scale = page_.scale();
    const bool active = activeWindow_ == form.windowHandle();
    const std::optional<LookWithoutFocus> unfocused = active ? std::nullopt : focusItemWithoutFocusOf(form);
    FramePainter::Painted painted = painter_.paint(form, scale, active, unfocused ? &*unfocused : nullptr);
    if (painted.frame == nullptr) return;
    if (painted.whole) {
        // Encoded by the stream of each page that needs it: the event thread goes on at once.
        page_.publishWholeFrame(form.windowHandle(), scale, std::make_shared<render::Frame>(*painted.frame),
                                currentInput_);
        return;
    }
    // Only the areas drawn again travel, as their pixels, and only they are copied.
    patches_.clear();
    for (std::size_t index = 0; index < painted.areas->size(); ++index) {
        const render::EncodedArea& pixels = (*painted.pixels)[index];
        patches_.push_back({(*painted.areas)[index], pixels.text, pixels.png ? PatchEncoding::png : PatchEncoding::rgba});
    }
    page_.publishPatches(form.windowHandle(), *painted.frame, patches_, currentInput_);
}

}  // namespace host::desk
