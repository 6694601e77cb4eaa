#pragma once
// The per-event working record: every event operation starts a fresh one, every field unset.

#include <cstdint>
#include <optional>
#include <string>

#include "host/api/UIObject.h"

namespace olva {

struct OvxEvent {
    host::UIObject target;       // the object the event concerns; after normalisation, the item
    host::UIObject destination;  // move events: the object that is to get the focus
    host::UIObject objectHit;    // mouse events: the object under the pointer
    std::optional<std::string> eventType;  // the event word, lower-cased
    std::optional<std::int16_t> form;      // the form key: window handle of the calling form
    std::optional<std::int16_t> mode;      // the target's mode, 0 to 4
    std::optional<std::string> currentActive;      // the group's active item when the context was filled
    std::optional<std::string> containerName;      // the target's container path; later the group key
    std::optional<std::string> fullContainerName;  // the target's group key
};

}  // namespace olva
