#pragma once
// A value as a field keeps it: a text repaired to valid UTF-8 (a table may hold broken bytes),
// any other value as it is.

#include "host/api/Value.h"

namespace host {

Value withValidText(Value value);

}  // namespace host
