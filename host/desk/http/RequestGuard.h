#pragma once
// Who may talk to the desk: a request must name the desk itself in its Host header (so that a
// page of another site cannot reach it through a name that points at this machine) and carry
// the desk's token (so that no page or user without the printed address can).

#include <optional>
#include <string>
#include <string_view>

namespace host::desk {

// An address that names every address of the machine (0.0.0.0, ::), and so no one of them.
bool isWildcardAddress(std::string_view address);

class RequestGuard {
public:
    // bindAddress: the address the desk listens on; it is a name of the desk too, unless it
    // is a wildcard address.
    RequestGuard(std::string token, int port, std::string bindAddress);

    bool isHostAllowed(std::string_view hostHeader) const;
    // The token from the query parameter "token" or the header "X-Olva-Token".
    bool isTokenValid(std::optional<std::string_view> queryToken, std::optional<std::string_view> headerToken) const;

    const std::string& token() const { return token_; }

private:
    std::string token_;
    std::string port_;
    std::string bindAddress_;
};

}  // namespace host::desk
