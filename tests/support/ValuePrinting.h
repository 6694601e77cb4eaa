#pragma once
// Values show in failure messages as their text and kind: "\"12\" (number)", "(unassigned)".

#include <ostream>

#include "host/api/Value.h"

namespace host {

// Found by GoogleTest next to Value itself.
void PrintTo(const Value& value, std::ostream* out);

}  // namespace host
