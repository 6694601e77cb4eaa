#pragma once
// The script lines of `olva play` that say what the person did on the desk's page: which
// object a pointer input aimed at, and how a key is written.

#include <optional>
#include <string>

#include "host/api/Geometry.h"
#include "host/desk/protocol/PageRequests.h"

namespace host {
class FormInstance;
}

namespace host::desk {

struct RecordedLine {
    std::string command;   // press, type, hover ...
    std::string argument;  // as the line writes it after one blank; empty for none

    std::string text() const { return argument.empty() ? command : command + " " + argument; }
};

// How a line names the object at point: by its name when the name finds it and a pointer
// aimed at its centre falls on the same object (and row of a table frame), else `@X,Y`.
// A field is always aimed at by its point: where in it the pointer falls places the cursor.
std::string referenceAt(FormInstance& form, Point point);

// The line for a page input to form, before the form has it; nothing when the input changes
// nothing a replay could tell (a move within the object already under the pointer).
std::optional<RecordedLine> lineForInput(FormInstance& form, const PageInput& input);

// The name a `key` line gives the stroke; nothing for a key olva play has no name for.
std::optional<std::string> keyName(const play::KeyStroke& stroke);

}  // namespace host::desk
