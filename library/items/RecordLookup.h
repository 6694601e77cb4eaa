#pragma once
// Finding records: of the form whose method runs, of an object met through a handle, of a
// name that a table holds. The handle's way is the one every event takes, and it costs one
// lookup once the object has been met.

#include <cstdint>
#include <string_view>

#include "host/api/UIObject.h"
#include "library/items/Records.h"

namespace olva {

struct Instance;

// The records of the form whose method runs (form key 0 when none runs).
FormRecord& callingForm(Instance& lib);

// The record of the object behind a handle, met when it is new; nullptr for an unbound handle.
ObjectRecord* recordOf(Instance& lib, FormRecord& form, const host::UIObject& uio);

// The record of the object a table names, made (and not yet met) when the name is new.
ObjectRecord& recordNamed(Instance& lib, FormRecord& form, std::string_view name);
ObjectRecord* findRecordNamed(const FormRecord& form, std::string_view name);

// Binds the record to the object of its name on the calling form, as attaching by that name
// does; false when the form has no such object.
bool attachRecord(Instance& lib, ObjectRecord& record);

// Gives every record of the form its place in the order of folded names (nameRank), when a
// record has been made since they were given. Names of one form's records differ, so no two
// records share a place.
void rankNames(FormRecord& form);

// Every record's name read again: the settings it is read by changed (the library opened).
void rereadNames(Instance& lib);

}  // namespace olva
