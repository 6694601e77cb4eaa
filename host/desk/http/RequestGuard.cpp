/*
 * Checks a request's Host header and token against values fixed at construction; the two checks
 * are independent and change nothing.
 */
#include "host/desk/http/RequestGuard.h"

#include <array>

#include "host/api/Text.h"
#include "host/desk/http/AccessToken.h"

namespace host::desk {

bool isWildcardAddress(std::string_view address) { return address == "0.0.0.0" || address == "::" || address.empty(); }

RequestGuard::RequestGuard(std::string token, int port, std::string bindAddress)
    : token_(std::move(token)), port_(std::to_string(port)), bindAddress_(std::move(bindAddress)) {}

bool RequestGuard::isHostAllowed(std::string_view hostHeader) const {
    // The port is compared as text and must be present: with port 8080, "localhost:8080" passes,
    // "localhost" and "localhost:08080" do not.
    const std::size_t colon = hostHeader.rfind(':');
    if (colon == std::string_view::npos || hostHeader.substr(colon + 1) != port_) return false;
    const std::string_view name = hostHeader.substr(0, colon);
    const std::array<std::string_view, 2> loopbackNames{"127.0.0.1", "localhost"};
    for (std::string_view allowed : loopbackNames)
        if (equalsNoCase(name, allowed)) return true;
    return !isWildcardAddress(bindAddress_) && equalsNoCase(name, bindAddress_);
}

bool RequestGuard::isTokenValid(std::optional<std::string_view> queryToken,
                                std::optional<std::string_view> headerToken) const {
    // One matching token is enough, even beside a wrong one; with neither given the result is
    // false.
    return (queryToken && tokensMatch(token_, *queryToken)) || (headerToken && tokensMatch(token_, *headerToken));
}

}  // namespace host::desk
