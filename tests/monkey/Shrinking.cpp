#include "tests/monkey/Shrinking.h"

#include <algorithm>

namespace monkey {

namespace {

Script without(const Script& script, std::size_t first, std::size_t count) {
    Script rest(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(first));
    rest.insert(rest.end(), script.begin() + static_cast<std::ptrdiff_t>(std::min(first + count, script.size())),
                script.end());
    return rest;
}

}  // namespace

Script shrink(Script script, const std::function<bool(const Script&)>& stillFails, std::chrono::seconds timeAllowed) {
    const auto deadline = std::chrono::steady_clock::now() + timeAllowed;
    std::size_t chunk = std::max<std::size_t>(script.size() / 2, 1);
    while (std::chrono::steady_clock::now() < deadline) {
        bool shortened = false;
        // One pass tries each chunk in turn; a pass that takes nothing out halves the chunk,
        // and a pass of single lines that takes nothing out ends the shrinking.
        for (std::size_t first = 0; first < script.size() && std::chrono::steady_clock::now() < deadline;) {
            Script candidate = without(script, first, chunk);
            if (!candidate.empty() && stillFails(candidate)) {
                script = std::move(candidate);
                shortened = true;
            } else {
                first += chunk;
            }
        }
        if (chunk == 1 && !shortened) break;
        if (!shortened) chunk = std::max<std::size_t>(chunk / 2, 1);
    }
    return script;
}

}  // namespace monkey
