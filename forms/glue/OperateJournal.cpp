#include "forms/glue/OperateJournal.h"

#include <charconv>
#include <optional>

namespace forms {

namespace {

void appendNumberOrDash(std::string& line, const std::optional<std::int16_t>& number) {
    if (!number) {
        line += '-';
        return;
    }
    char digits[8];
    const auto written = std::to_chars(digits, digits + sizeof digits, *number);
    line.append(digits, written.ptr);
}

}  // namespace

void writeOperateJournalLine(const olva::OvxRecord& ovxData, std::string& line) {
    line.assign("operate item=");
    const std::string item = ovxData.ovxUio ? ovxData.ovxUio->name() : std::string();
    line += item.empty() ? "-" : item;
    line += " group=";
    appendNumberOrDash(line, ovxData.ovxGroupId);
    line += " type=";
    appendNumberOrDash(line, ovxData.ovxType);
    line += " status=";
    appendNumberOrDash(line, ovxData.ovxStatus);
    line += " level=";
    appendNumberOrDash(line, ovxData.ovxLevelId);
    line += " level1=";
    appendNumberOrDash(line, ovxData.ovxLevel1);
    line += " level2=";
    appendNumberOrDash(line, ovxData.ovxLevel2);
}

std::string operateJournalLine(const olva::OvxRecord& ovxData) {
    std::string line;
    writeOperateJournalLine(ovxData, line);
    return line;
}

}  // namespace forms
