#pragma once
// What a person sees who opens the desk without its address: a request without the token, or
// with one the desk does not have (another desk's, or one it had before --new-token), gets a
// small page that says what to do. It shows neither the token nor anything of the forms.

#include <string>

namespace host::desk {

// addressStart: the desk's address up to its token ("http://127.0.0.1:8040/?token=");
// tokenGiven: the address had a token, which is not the desk's.
std::string accessRefusedPage(const std::string& addressStart, bool tokenGiven);

// The policy of that page: no script, nothing from anywhere.
inline constexpr const char* accessRefusedPolicy = "default-src 'none'; style-src 'unsafe-inline'; frame-ancestors 'none'";

}  // namespace host::desk
