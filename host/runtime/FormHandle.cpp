// Handles on open forms.

#include <string>

#include "host/api/Text.h"
#include "host/api/UIObject.h"
#include "host/runtime/input/Dispatcher.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/objects/ObjectAccess.h"
#include "host/runtime/Runtime.h"

namespace host {

namespace {

FormInstance* formBehind(const Form& handle) {
    Object* root = ObjectAccess::formRoot(handle);
    return root != nullptr ? root->form() : nullptr;
}

// Null when no method is running, and when the running method's form has been closed meanwhile.
FormInstance* runningForm(Runtime& runtime) {
    const MethodFrame* frame = runtime.dispatcher().currentFrame();
    return frame != nullptr && !frame->form->isClosed() ? frame->form : nullptr;
}

}  // namespace

// When no form is running, the handle is still replaced, so an earlier attachment is lost; without
// a runtime it stays as it was.
bool Form::attach() {
    Runtime* runtime = runtimeOf(host_);
    if (runtime == nullptr) return false;
    FormInstance* form = runningForm(*runtime);
    *this = ObjectAccess::formHandle(*host_, form != nullptr ? &form->root() : nullptr);
    return form != nullptr;
}

bool Form::attach(std::string_view title) {
    Runtime* runtime = runtimeOf(host_);
    if (runtime == nullptr) return false;
    // The form whose method runs wins over another open form of the same title.
    FormInstance* form = runningForm(*runtime);
    // Titles match without regard to case; the runtime is searched only when the running form does
    // not fit.
    if (form == nullptr || !equalsNoCase(form->title(), title)) form = runtime->findForm(title);
    *this = ObjectAccess::formHandle(*host_, form != nullptr ? &form->root() : nullptr);
    return form != nullptr;
}

bool Form::isAttached() const { return formBehind(*this) != nullptr; }

std::string Form::getTitle() const {
    FormInstance* form = formBehind(*this);
    return form != nullptr ? form->title() : std::string();
}

// 0 for a handle that is not attached.
std::uint16_t Form::windowHandle() const {
    FormInstance* form = formBehind(*this);
    return form != nullptr ? form->windowHandle() : 0;
}

// Does nothing on a handle that is not attached.
void Form::close() {
    FormInstance* form = formBehind(*this);
    Runtime* runtime = runtimeOf(host_);
    if (form != nullptr && runtime != nullptr) runtime->closeForm(*form);
}

}  // namespace host
