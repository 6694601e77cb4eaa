#pragma once
#include <string>
#include <string_view>

#include "host/api/Events.h"
#include "library/items/Instance.h"
#include "library/items/OvxEvent.h"

namespace olva {

bool anyKey(Instance& lib, host::KeyEvent& eventInfo);
bool anyEvent(Instance& lib, host::Event& eventInfo, std::string_view eventType);
bool anyAction(Instance& lib, host::ActionEvent& eventInfo);
// The press and release of an item in one step (Enter, Space, a completed click, "pushbutton").
bool btnDownUp(Instance& lib, OvxEvent& ovxInfo);
bool pushDefault(Instance& lib, OvxEvent& ovxInfo);
bool prePushButton(Instance& lib, OvxEvent& ovxInfo);

}  // namespace olva
