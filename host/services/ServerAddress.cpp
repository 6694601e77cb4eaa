// Addresses of table servers as messages show them: a libpq connection URI
// ("postgresql://user:password@host/db?password=…") or key = value string, password left out.

#include <algorithm>
#include <cctype>
#include <string>

#include "host/api/Text.h"
#include "host/services/TableStore.h"

namespace host {

namespace {

std::string trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

}  // namespace

std::string withoutPassword(std::string_view uri) {
    std::string text(uri);
    const bool isUri = text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0;
    if (!isUri) {
        // key = value pairs: the password's value goes, quoted or not.
        std::string kept;
        std::size_t at = 0;
        while (at < text.size()) {
            while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
            const std::size_t start = at;
            const std::size_t equals = text.find('=', at);
            if (equals == std::string::npos) {
                kept += (kept.empty() ? "" : " ") + text.substr(start);
                break;
            }
            std::string keyword = trimmed(text.substr(start, equals - start));
            at = equals + 1;
            while (at < text.size() && text[at] == ' ') ++at;
            if (at < text.size() && text[at] == '\'') {
                for (++at; at < text.size() && text[at] != '\''; ++at)
                    if (text[at] == '\\') ++at;
                ++at;
            } else {
                while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) ++at;
            }
            if (lower(keyword) != "password")
                kept += (kept.empty() ? "" : " ") + text.substr(start, std::min(at, text.size()) - start);
        }
        return kept;
    }
    const std::size_t schemeEnd = text.find("://") + 3;
    std::size_t authorityEnd = text.find_first_of("/?", schemeEnd);
    if (authorityEnd == std::string::npos) authorityEnd = text.size();
    const std::size_t at = text.rfind('@', authorityEnd);
    if (at != std::string::npos && at >= schemeEnd) {
        const std::size_t colon = text.find(':', schemeEnd);
        if (colon != std::string::npos && colon < at) {
            text.erase(colon, at - colon);
            authorityEnd -= at - colon;
        }
    }
    const std::size_t query = text.find('?', authorityEnd);
    if (query == std::string::npos) return text;
    std::string kept = text.substr(0, query);
    std::string separator = "?";
    std::size_t start = query + 1;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string pair = text.substr(start, end - start);
        if (!pair.empty() && lower(pair).rfind("password=", 0) != 0) {
            kept += separator + pair;
            separator = "&";
        }
        start = end + 1;
    }
    return kept;
}

}  // namespace host
