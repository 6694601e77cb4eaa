#pragma once
// The two converter values one utility form hands to the library's value store and another
// fetches from it: the fields #hexValue and #decValue, stored under currentHex and currentDec.
// Sender and receiver both go through here, so the names they meet under are written once.

#include "forms/glue/FormDeclarations.h"

namespace forms {

// Stores both fields' values. Call only while the library is open.
void sendConverterValues(FormDeclarations& form);

// Fills both fields from the store; values never stored come back blank and empty the fields.
// Call only while the library is open.
void fetchConverterValues(FormDeclarations& form);

}  // namespace forms
