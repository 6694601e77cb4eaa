#pragma once
// What the desk refuses in the head of a request it knows, before it reads the body: a post
// from a page of another site, a body whose length is not stated once and plainly, a body
// beyond the limit, and a post whose body is not JSON (a page of another site can send a
// form's fields or plain text to any address without asking, but never JSON).

#include <cstddef>
#include <optional>
#include <string>

#include "host/desk/http/HttpMessages.h"

namespace host::desk {

struct Refusal {
    int status = 400;
    std::string reason;
};

// The first fault of the request's head, or nothing when its body may be read. The Host
// header is taken to name the desk already (RequestGuard).
std::optional<Refusal> refusalOfHead(const HttpRequest& request, std::size_t largestBody);

}  // namespace host::desk
