#include "forms/glue/OperateJournal.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace forms {

namespace {

// The fields after the item, each " label=N" or " label=-".
constexpr std::pair<std::string_view, std::optional<std::int16_t> olva::OvxRecord::*> numberFields[] = {
    {" group=", &olva::OvxRecord::ovxGroupId}, {" type=", &olva::OvxRecord::ovxType},
    {" status=", &olva::OvxRecord::ovxStatus}, {" level=", &olva::OvxRecord::ovxLevelId},
    {" level1=", &olva::OvxRecord::ovxLevel1}, {" level2=", &olva::OvxRecord::ovxLevel2},
};

// Room for every label and the longest number ("-32768") of each field.
constexpr std::size_t numbersRoom = [] {
    std::size_t room = 0;
    for (const auto& field : numberFields) room += field.first.size() + 6;
    return room;
}();

char* writeNumberOrDash(char* place, char* end, const std::optional<std::int16_t>& number) {
    if (!number) {
        *place = '-';
        return place + 1;
    }
    return std::to_chars(place, end, *number).ptr;
}

}  // namespace

// The numbers are written into one buffer and appended at once: the line is made on every
// operation, and a handful of appends costs more than the writing itself.
void writeOperateJournalLine(const olva::OvxRecord& ovxData, std::string& line) {
    line.assign("operate item=");
    if (ovxData.ovxUio && ovxData.ovxUio->isAttached())
        line += ovxData.ovxUio->name();
    else
        line += '-';
    char numbers[numbersRoom];
    char* const end = numbers + sizeof numbers;
    char* place = numbers;
    for (const auto& [label, field] : numberFields) {
        place = std::copy(label.begin(), label.end(), place);
        place = writeNumberOrDash(place, end, ovxData.*field);
    }
    line.append(numbers, static_cast<std::size_t>(place - numbers));
}

std::string operateJournalLine(const olva::OvxRecord& ovxData) {
    std::string line;
    writeOperateJournalLine(ovxData, line);
    return line;
}

}  // namespace forms
