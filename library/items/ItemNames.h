#pragma once
// What the library reads from names: item code, mode, latching, sequence numbers; the tests
// that decide whether an object is an item; the event context; the tab-stop lookup.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/api/UIObject.h"
#include "library/items/Instance.h"
#include "library/items/OvxEvent.h"
#include "library/items/RecordLookup.h"

namespace olva {

// The item code of a name: the three characters after the first prefix; nothing when the name
// does not read as an item.
std::optional<std::int16_t> readItemCode(const Instance& lib, std::string_view name);
// The same readings with the settings alone, for tools that read names without an instance
// (setLibrarySettings gives the settings the library opens with).
std::optional<std::int16_t> readItemCode(const Settings& settings, std::string_view name);
std::size_t prefixPosition(const Settings& settings, std::string_view name);
bool isLatchable(const Settings& settings, std::string_view name);
// The mode of an item code (1 to 4).
std::int16_t modeOfCode(const Instance& lib, std::int16_t code);
// Up to three characters read as an item code: digits only; nothing otherwise.
std::optional<std::int16_t> readCodeCharacters(std::string_view characters);
// The place (from 1) of the first prefix in the name, in any letter case; 0 when there is none.
std::size_t prefixPosition(const Instance& lib, std::string_view name);
// Whether the prefix stands anywhere in the name (no test of the code characters).
bool hasItemPrefix(const Instance& lib, std::string_view name);
bool isLatchable(const Instance& lib, std::string_view name);
std::int16_t getOvxId(std::string_view text);
// Everything the library reads from a name, at once.
NameReading readName(const Instance& lib, std::string_view name);

bool setOvxMode(Instance& lib, OvxEvent& ovxInfo);
bool targetIsOvx(Instance& lib, OvxEvent& ovxInfo);
bool destinationIsOvx(Instance& lib, OvxEvent& ovxInfo);
bool uioIsOvx(Instance& lib, const host::UIObject& uio);
bool correctOvx(Instance& lib, OvxEvent& ovxInfo);
void getMoreInfo1(Instance& lib, OvxEvent& ovxInfo);
void getOvxContainer(OvxEvent& ovxInfo);
// The item an object stands for, as correctOvx finds it: the object itself when it is a
// bitmap with the prefix, else its container when that is one; nothing otherwise.
std::optional<host::UIObject> itemOfObject(Instance& lib, const host::UIObject& uio);
ObjectRecord* itemOfRecord(ObjectRecord* record);
// Whether the record is of a bitmap whose name reads as an item, or of a bitmap without the
// prefix inside one (uioIsOvx).
bool isItemRecord(const ObjectRecord& record);
bool hasOvxTabStop(Instance& lib, const OvxEvent& ovxInfo);
bool uioHasTabStop(Instance& lib, std::int16_t formKey, const host::UIObject& uio);
// The record's tab stop, looked up once for each state of the registry.
bool hasTabStop(Instance& lib, ObjectRecord& record);
// Fills containerName, fullContainerName and currentActive from the target; form must be set.
void fillGroupContext(Instance& lib, OvxEvent& ovxInfo);
// The same with the records of the event's form and of its target (nullptr: unbound) at hand.
void fillGroupContext(Instance& lib, OvxEvent& ovxInfo, FormRecord& form, ObjectRecord* target);
// The form key of the form whose method runs (its window handle).
std::int16_t callingFormKey(const Instance& lib);
// The event's form key, or the calling form's when the event has none.
std::int16_t formKeyOf(const Instance& lib, const OvxEvent& ovxInfo);
// The records of the event's form.
FormRecord& formOfEvent(Instance& lib, const OvxEvent& ovxInfo);
// The record of the event's target; nullptr when the target is unbound.
ObjectRecord* targetOf(Instance& lib, const OvxEvent& ovxInfo);

// Keys of the library's tables.
std::string formKeyText(std::int16_t formKey);
std::string groupKey(std::int16_t formKey, std::string_view containerPath);
std::string objectKey(std::int16_t formKey, std::string_view fullName);
// True when the item latches and is the active item of its own group.
bool isActiveLatched(Instance& lib, ObjectRecord& item);
// The group of an item found by its name on the calling form (its container); nullptr when
// the item cannot be attached.
ObjectRecord* groupOfItem(Instance& lib, ObjectRecord& item);

// A group's active entry: made under the group's full name as the key spells it, or given
// another item.
void setActive(ObjectRecord& group, ObjectRecord& item);
void setActive(ObjectRecord& group, ObjectRecord& item, std::string_view keyPath);

}  // namespace olva
