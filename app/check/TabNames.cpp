/*
 * Finds tabs with equal names by going through the description's "objects" once, remembering the
 * first tab of each name and reporting each later one against it. Entries of an unexpected shape
 * are skipped, and a description without an "objects" array gives no breaches.
 */
#include "app/check/TabNames.h"

#include <map>
#include <string>

#include "host/api/Text.h"
#include "library/items/ItemNames.h"

namespace app::check {

std::vector<Breach> checkTabNames(const nlohmann::json& description, const olva::Settings& settings) {
    std::vector<Breach> breaches;
    if (!description.is_object()) return breaches;
    auto objects = description.find("objects");
    if (objects == description.end() || !objects->is_array()) return breaches;

    std::map<std::string, std::string> firstPlace;  // lower-cased tab name -> the first tab's name
    for (std::size_t index = 0; index < objects->size(); ++index) {
        const nlohmann::json& entry = (*objects)[index];
        // The object test comes first because value() throws on other JSON types; a missing class
        // reads as null, which is not "Bitmap".
        if (!entry.is_object() || entry.value("class", nlohmann::json()) != "Bitmap") continue;
        auto name = entry.find("name");
        if (name == entry.end() || !name->is_string()) continue;
        const std::string tab = name->get<std::string>();
        if (!olva::isLatchable(settings, tab)) continue;
        // try_emplace leaves an existing entry alone, so three tabs of one name give two breaches,
        // both naming the first.
        auto [earlier, isNew] = firstPlace.try_emplace(host::lower(tab), tab);
        if (isNew) continue;
        breaches.push_back({tab, "tab-names", "the tab " + earlier->second + " before it has the same name",
                            "give every tab a name of its own: a linked group's main tabs are remembered by their "
                            "names, so the tabs of another group take another item code (#" +
                                settings.ovxId + "503_01)",
                            static_cast<int>(index)});
    }
    return breaches;
}

}  // namespace app::check
