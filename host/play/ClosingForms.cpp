/*
 * Closes the open forms from a list taken beforehand, last entry first, checking each against its
 * handle before closing it.
 */
#include "host/play/ClosingForms.h"

#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Runtime.h"

namespace host::play {

void closeOpenForms(Runtime& runtime) {
    auto forms = runtime.openForms();
    for (auto form = forms.rbegin(); form != forms.rend(); ++form)
        if (runtime.findForm((*form)->windowHandle()) == *form) runtime.closeForm(**form);
}

}  // namespace host::play
