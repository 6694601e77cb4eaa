#pragma once
// What the item library tells of the state it keeps for one open form, read through its state
// report: what `show state` prints, and what tests and the monkey check.

#include <optional>
#include <string>

#include "host/api/StateReport.h"

namespace host {
class FormInstance;
class Runtime;
}  // namespace host

namespace host::play {

// The state of the form's items; nothing, and problem says why, when the item library is not
// open or tells nothing of its state. Reading it changes nothing.
std::optional<FormItemState> itemStateOf(Runtime& runtime, const FormInstance& form, std::string& problem);

}  // namespace host::play
