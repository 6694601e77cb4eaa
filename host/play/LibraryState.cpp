/*
 * Reads one form's item state out of the item library by borrowing the loaded module for the
 * length of the call.
 */
#include "host/play/LibraryState.h"

#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Runtime.h"
#include "host/services/ModuleRegistry.h"

namespace host::play {

namespace {

constexpr std::string_view itemLibrary = "olva_Lib";

}  // namespace

std::optional<FormItemState> itemStateOf(Runtime& runtime, const FormInstance& form, std::string& problem) {
    ModuleRegistry& modules = runtime.modules();
    if (modules.useCount(itemLibrary) == 0) {
        problem = "the item library is not open";
        return std::nullopt;
    }
    // Borrow the shared instance: it is loaded, so this acquire runs no open step.
    ModuleInstance* library = modules.acquire(itemLibrary);
    std::optional<FormItemState> state;
    // The module need not be a StateReport: the cast then gives nullptr and state stays empty.
    if (const auto* report = dynamic_cast<const StateReport*>(library)) state = report->itemState(form.windowHandle());
    // Pairs with the acquire above, whether or not a state was read.
    modules.release(itemLibrary);
    if (!state) problem = "the item library tells nothing of its state";
    return state;
}

}  // namespace host::play
