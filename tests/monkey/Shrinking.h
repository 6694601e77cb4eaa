#pragma once
// Making a failing script short: lines are taken out, in chunks halving down to single lines,
// as long as what is left still fails in the same way; what no single line can be taken out
// of is the script a person reads.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace monkey {

using Script = std::vector<std::string>;

// The shortest script found before the time is up; stillFails tells whether a candidate
// fails as the script did.
Script shrink(Script script, const std::function<bool(const Script&)>& stillFails, std::chrono::seconds timeAllowed);

}  // namespace monkey
