#include "host/desk/http/RequestChecks.h"

#include <charconv>
#include <string_view>

#include "host/api/Text.h"

namespace host::desk {

namespace {

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A browser names the page that sent a post in Origin; a program that is not a browser
// sends none, and needs the token all the same.
bool isFromAnotherSite(const HttpRequest& request) {
    if (!request.hasHeader("Origin")) return false;
    return !equalsNoCase(request.headerValue("Origin"), "http://" + request.headerValue("Host"));
}

bool isJson(const HttpRequest& request) {
    const std::string type = request.headerValue("Content-Type");
    const std::string_view mediaType = trimmed(std::string_view(type).substr(0, type.find(';')));
    return equalsNoCase(mediaType, "application/json");
}

std::optional<std::size_t> lengthOf(const std::string& text) {
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return length;
}

}  // namespace

std::optional<Refusal> refusalOfHead(const HttpRequest& request, std::size_t largestBody) {
    const bool post = request.method == "POST";
    if (post && isFromAnotherSite(request)) return Refusal{403, "a page of another site may not post to the desk"};
    // A body of unknown length could grow without bound before it is checked: every body the
    // page sends says its length, once.
    if (request.hasHeader("Transfer-Encoding")) return Refusal{411, "a body must state its length"};
    if (request.headerCount("Content-Length") > 1) return Refusal{400, "more than one Content-Length"};
    if (request.hasHeader("Content-Length")) {
        const std::optional<std::size_t> length = lengthOf(request.headerValue("Content-Length"));
        if (!length) return Refusal{400, "Content-Length is not a number"};
        if (*length > largestBody) return Refusal{413, "the body is too large"};
    }
    if (post && !isJson(request)) return Refusal{415, "a post's body is JSON (Content-Type: application/json)"};
    return std::nullopt;
}

}  // namespace host::desk
