/*
 * Prints a value's text in quotes, followed by its kind where it is text, number or date.
 */
#include "support/ValuePrinting.h"

#include <string>

namespace host {

void PrintTo(const Value& value, std::ostream* out) {
    *out << (value.isAssigned() ? "\"" + value.toText() + "\"" : std::string("(unassigned)"))
         << (value.isText() ? " (text)" : value.isNumber() ? " (number)" : value.isDate() ? " (date)" : "");
}

}  // namespace host
