#pragma once
// How many forms the item library keeps state for, as its state report tells: what shows that
// a closed form's state is let go.

#include <cstddef>
#include <optional>

#include "host/runtime/Runtime.h"

namespace olva::test {

// Nothing when the library is not open or tells nothing of its state.
std::optional<std::size_t> formsKeptByLibrary(host::Runtime& runtime);

}  // namespace olva::test
