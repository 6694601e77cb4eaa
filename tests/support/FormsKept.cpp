#include "support/FormsKept.h"

#include <string_view>

#include "host/api/StateReport.h"
#include "host/services/ModuleRegistry.h"

namespace olva::test {

std::optional<std::size_t> formsKeptByLibrary(host::Runtime& runtime) {
    constexpr std::string_view itemLibrary = "olva_Lib";
    host::ModuleRegistry& modules = runtime.modules();
    if (modules.useCount(itemLibrary) == 0) return std::nullopt;
    // Borrow the shared instance: it is loaded, so this acquire runs no open step.
    host::ModuleInstance* library = modules.acquire(itemLibrary);
    std::optional<std::size_t> kept;
    if (const auto* report = dynamic_cast<const host::StateReport*>(library)) kept = report->formsKept();
    modules.release(itemLibrary);
    return kept;
}

}  // namespace olva::test
