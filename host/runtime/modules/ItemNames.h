#pragma once
// How the host reads an item's name, where it must know items apart from other bitmaps (the
// placeholder pictures of the loader, the desk's inspector): "ovx", in any letter case,
// followed by three digits, the item code. The item library's own reading is the rule; this
// is the same reading.

#include <cctype>
#include <optional>
#include <string_view>

namespace host {

inline std::optional<int> itemCodeOfName(std::string_view name) {
    constexpr std::string_view prefix = "ovx";
    for (std::size_t at = 0; at + prefix.size() <= name.size(); ++at) {
        bool matches = true;
        for (std::size_t i = 0; i < prefix.size() && matches; ++i)
            matches = std::tolower(static_cast<unsigned char>(name[at + i])) == prefix[i];
        if (!matches) continue;
        // Only the first occurrence of the prefix counts.
        const std::string_view digits = name.substr(at + prefix.size(), 3);
        if (digits.size() < 3) return std::nullopt;
        int code = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            code = code * 10 + (c - '0');
        }
        return code;
    }
    return std::nullopt;
}

}  // namespace host
