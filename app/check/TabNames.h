#pragma once
// Tabs of one form that share a name. A linked group's main tabs are remembered by their own
// names, so the main tabs of all linked groups on a form need names of their own; the loader
// refuses any two objects of one name, and this says so in the words of the tabs, read from
// the description before the loader builds anything.

#include <nlohmann/json.hpp>

#include <vector>

#include "app/check/Breach.h"
#include "library/items/Instance.h"

namespace app::check {

std::vector<Breach> checkTabNames(const nlohmann::json& description, const olva::Settings& settings);

}  // namespace app::check
