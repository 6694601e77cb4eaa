#pragma once
// The per-event working record: every event operation starts a fresh one, every field unset.
// Its texts are views of what the records (Records.h) hold, which outlive every event; beside
// each group of fields the records they were read from, so that no step looks a text up again.

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/api/UIObject.h"
#include "library/items/Records.h"

namespace olva {

struct OvxEvent {
    host::UIObject target;       // the object the event concerns; after normalisation, the item
    host::UIObject destination;  // move events: the object that is to get the focus
    host::UIObject objectHit;    // mouse events: the object under the pointer
    std::optional<std::string_view> eventType;  // the event word, lower-cased
    std::optional<std::int16_t> form;           // the form key: window handle of the calling form
    std::optional<std::int16_t> mode;           // the target's mode, 0 to 4
    std::optional<std::string_view> currentActive;      // the group's active item when the context was filled
    std::optional<std::string_view> containerName;      // the target's container path; later the group key
    std::optional<std::string_view> fullContainerName;  // the target's group key

    // The records of the group context, set with its fields: the target's group, and the
    // item that currentActive names.
    ObjectRecord* group = nullptr;
    ObjectRecord* activeBefore = nullptr;
};

}  // namespace olva
