#include "app/check/ImageRules.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "library/items/ItemNames.h"

namespace app::check {

namespace {

// imageState is an index into the settings' statusTranslate, not the offset itself; name is the
// wording used in the breach.
struct Look {
    std::int16_t imageState;
    const char* name;
};

// The five looks in the order a person draws them: off and on, without and with the focus,
// then pressed.
constexpr Look looks[] = {
    {olva::ovxNoFocus + olva::ovxOff, "off"},
    {olva::ovxNoFocus + olva::ovxOn, "on"},
    {olva::ovxInFocus + olva::ovxOff, "off with focus"},
    {olva::ovxInFocus + olva::ovxOn, "on with focus"},
    {olva::ovxDown, "pressed"},
};

using Size = std::pair<int, int>;

std::string sizeText(Size size) { return std::to_string(size.first) + "x" + std::to_string(size.second); }

// The size most of the looks have; of two as common, the one that comes first.
Size commonSize(const std::vector<std::pair<std::int64_t, Size>>& present) {
    // Needs at least one entry, since front() is the starting choice. Only a strictly higher count
    // displaces the choice: sizes A, B, B, A count two each, so A stays.
    std::map<Size, int> counts;
    for (const auto& [code, size] : present) ++counts[size];
    Size common = present.front().second;
    for (const auto& [code, size] : present)
        if (counts[size] > counts[common]) common = size;
    return common;
}

}  // namespace

std::vector<Breach> checkImageCodes(const std::vector<const host::Object*>& items, const olva::Settings& settings,
                                    const std::vector<ImageTableRows>& tables) {
    // For each code, the first table that has it gives its look, as the library takes them.
    std::map<std::int64_t, Size> pictures;
    for (const ImageTableRows& table : tables)
        for (const auto& row : table.rows) pictures.try_emplace(row.code, Size{row.width, row.height});
    const std::filesystem::path& tableFile = tables.back().file;  // the working directory's: the one olva icons add fills
    std::string searched = "the image table " + tableFile.string() + " has";
    if (tables.size() > 1) {
        searched = "the image tables";
        for (std::size_t at = 0; at < tables.size(); ++at)
            searched += (at == 0 ? " " : at + 1 == tables.size() ? " and " : ", ") + tables[at].file.string();
        searched += " have";
    }

    // Items of one code show the same pictures: each code is checked once, under its first item.
    std::map<std::int16_t, const host::Object*> codes;
    for (const host::Object* item : items) codes.try_emplace(*olva::readItemCode(settings, item->name()), item);

    std::vector<Breach> breaches;
    for (const auto& [itemCode, item] : codes) {
        const std::string& itemName = item->name();
        const std::string code = std::to_string(itemCode);
        std::vector<std::pair<std::int64_t, Size>> present;
        for (const Look& look : looks) {
            const int offset = settings.statusTranslate[look.imageState];
            const std::int64_t imageCode = itemCode + offset;
            auto picture = pictures.find(imageCode);
            if (picture != pictures.end()) {
                present.emplace_back(imageCode, picture->second);
                continue;
            }
            breaches.push_back({itemName, "missing-picture",
                                searched + " no picture " + std::to_string(imageCode) +
                                    " (item code " + code + " + " + std::to_string(offset) + ", " + look.name + ")",
                                "draw the five looks of item code " + code + " (olva icons make " + code +
                                    " DIR ...) and put them into the table (olva icons add " + tableFile.string() +
                                    " DIR)",
                                item->descriptionIndex()});
        }
        if (present.size() < 2) continue;
        const Size common = commonSize(present);
        for (const auto& [imageCode, size] : present) {
            if (size == common) continue;
            breaches.push_back({itemName, "picture-size",
                                "picture " + std::to_string(imageCode) + " is " + sizeText(size) +
                                    " pixels, the other looks of item code " + code + " are " + sizeText(common),
                                "draw all five looks of an item in one size", item->descriptionIndex()});
        }
    }
    return breaches;
}

}  // namespace app::check
