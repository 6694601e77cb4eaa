#include "forms/glue/OperateJournal.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace forms {

namespace {

void appendNumberOrDash(std::string& line, const std::optional<std::int16_t>& number) {
    char digits[8];
    const char* end = digits;
    if (number) {
        end = std::to_chars(digits, digits + sizeof digits, *number).ptr;
    } else {
        digits[0] = '-';
        end = digits + 1;
    }
    line.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

void writeOperateJournalLine(const olva::OvxRecord& ovxData, std::string& line) {
    line.assign("operate item=");
    if (ovxData.ovxUio && ovxData.ovxUio->isAttached())
        line += ovxData.ovxUio->name();
    else
        line += '-';
    constexpr std::pair<std::string_view, std::optional<std::int16_t> olva::OvxRecord::*> fields[] = {
        {" group=", &olva::OvxRecord::ovxGroupId}, {" type=", &olva::OvxRecord::ovxType},
        {" status=", &olva::OvxRecord::ovxStatus}, {" level=", &olva::OvxRecord::ovxLevelId},
        {" level1=", &olva::OvxRecord::ovxLevel1}, {" level2=", &olva::OvxRecord::ovxLevel2},
    };
    for (const auto& [label, field] : fields) {
        line += label;
        appendNumberOrDash(line, ovxData.*field);
    }
}

}  // namespace forms
