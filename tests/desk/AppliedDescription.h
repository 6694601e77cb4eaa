#pragma once
// The access events a page reads, and a window's accessible description as a page that applies
// its patches holds it: a whole one taken as it is; a patch cut to its size, each object put at
// its place, a textbox's value spliced where the patch gives its edit (in UTF-16 units, as the
// page counts them).

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host::desk::testing {

// The byte where the first units UTF-16 units of a UTF-8 text end.
inline std::size_t byteOfUnit(const std::string& text, std::size_t units) {
    std::size_t at = 0;
    for (std::size_t counted = 0; counted < units && at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        counted += length == 4 ? 2 : 1;
        at += length;
    }
    return at;
}

// The descriptions of the access events in an event stream's text, one for each "data:" line.
inline std::vector<nlohmann::json> accessEvents(const std::string& text) {
    std::vector<nlohmann::json> events;
    constexpr std::string_view marker = "event: access\ndata: ";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        const std::size_t start = at + marker.size();
        events.push_back(nlohmann::json::parse(text.substr(start, text.find('\n', start) - start)));
    }
    return events;
}

inline nlohmann::json applied(nlohmann::json held, const nlohmann::json& description) {
    if (!description.value("patch", false)) return description;
    nlohmann::json& objects = held["objects"];
    const nlohmann::json before = objects;
    objects.get_ref<nlohmann::json::array_t&>().resize(description["size"].get<std::size_t>());
    for (nlohmann::json object : description["objects"]) {
        const std::size_t at = object["at"].get<std::size_t>();
        object.erase("at");
        if (object.contains("edit")) {
            const std::string value = at < before.size() ? before[at].value("value", "") : "";
            const std::size_t from = byteOfUnit(value, object["edit"][0].get<std::size_t>());
            const std::size_t to = byteOfUnit(value, object["edit"][0].get<std::size_t>() + object["edit"][1].get<std::size_t>());
            object["value"] = value.substr(0, from) + object["edit"][2].get<std::string>() + value.substr(to);
            object.erase("edit");
        }
        objects[at] = object;
    }
    held["focus"] = description["focus"];
    return held;
}

}  // namespace host::desk::testing
