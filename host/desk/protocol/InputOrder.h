#pragma once
// The page sends its pointer moves without waiting for one another's answers, so a move may
// reach the desk after a later input of the same page. Such a move is stale (the pointer has
// been elsewhere since) and is dropped; everything else the page sends in order, one request
// after the other, and a press or release carries its own position.

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

#include "host/desk/protocol/PageRequests.h"

namespace host::desk {

class InputOrder {
public:
    // Notes the input; true when it is a move older than an input already taken from its page.
    bool isStale(const PageInput& input);

private:
    std::mutex mutex_;
    // The latest sequence number of each page, most recent pages last; a page that has been
    // quiet longest is forgotten first.
    std::deque<std::pair<std::string, std::uint64_t>> latest_;
};

// How many pages the desk tells apart at once.
inline constexpr std::size_t pagesRemembered = 64;

}  // namespace host::desk
