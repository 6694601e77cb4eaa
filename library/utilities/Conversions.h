/*
 * Declares conversions between numbers and hexadecimal text, a store of named values kept in the
 * Instance passed in, and the naming of action events.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "host/api/Events.h"
#include "host/api/Value.h"
#include "library/items/Instance.h"

namespace olva {

std::string dec2hex(const host::Value& nnn);
std::int32_t hex2dec(std::string_view hexString);
void setValue(Instance& lib, std::string_view valueName, const host::Value& valueValue);
host::Value getValue(Instance& lib, std::string_view valueName);
std::string getActionName(host::ActionEvent& eventInfo);

}  // namespace olva
