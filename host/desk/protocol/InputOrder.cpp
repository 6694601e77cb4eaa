#include "host/desk/protocol/InputOrder.h"

#include <algorithm>

namespace host::desk {

bool InputOrder::isStale(const PageInput& input) {
    if (input.tag.page.empty()) return false;
    const auto* pointer = std::get_if<PointerInput>(&input.input);
    const bool isMove = pointer != nullptr && pointer->kind == PointerInput::Kind::move;

    std::lock_guard lock(mutex_);
    auto page = std::find_if(latest_.begin(), latest_.end(),
                             [&](const auto& entry) { return entry.first == input.tag.page; });
    std::uint64_t latest = 0;
    if (page != latest_.end()) {
        latest = page->second;
        latest_.erase(page);
    }
    latest_.emplace_back(input.tag.page, std::max(latest, input.tag.sequence));
    if (latest_.size() > pagesRemembered) latest_.pop_front();
    return isMove && input.tag.sequence < latest;
}

}  // namespace host::desk
