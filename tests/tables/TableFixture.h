#pragma once
// A working directory with the two tables the demonstration forms use, NOTEBOOK.DB (eighteen
// notes, numbered top tab + 10 x side tab) and FILE_DB.DB (five files), and forms bound to
// them as the notebook and the file chooser bind theirs. On the server the same tables are
// made from these files when a store first asks for them.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/api/Value.h"
#include "host/runtime/objects/FieldObject.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/objects/TableFrameObject.h"
#include "host/runtime/data/TableBinding.h"
#include "host/runtime/objects/Object.h"
#include "host/runtime/data/TableBinding.h"
#include "host/services/TableStore.h"

namespace olva::test {

// Writes the two tables into directory.
void writeDemonstrationTables(const std::filesystem::path& directory);

struct BoundForm {
    std::shared_ptr<host::Object> root;
    host::FieldObject* notes = nullptr;     // the notebook's memo on NOTEBOOK.DB, filtered on Number
    host::TableFrameObject* fileList = nullptr;  // a table frame on FILE_DB.DB, three rows high
};
BoundForm makeBoundForm();

// Types over the whole text of a field, as a person selecting it and typing would; false when
// the field takes no typing.
bool retype(host::Object& field, const std::string& text);

// The notes stored under a note number, in row order, as a store reads them.
std::vector<std::string> storedNotes(host::TableStore& store, int number);

}  // namespace olva::test
