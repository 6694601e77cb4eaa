#include "forms/glue/OperateJournal.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace forms {

namespace {

// The longest field after the item: " level1=-32768".
constexpr std::size_t longestField = 14;

// " label=N", or " label=-" for an unset field. The label's length is known here, so its copy
// is a few moves; most numbers are one digit.
template <std::size_t N>
char* writeField(char* place, const char (&label)[N], const std::optional<std::int16_t>& number) {
    static_assert(N - 1 + 6 <= longestField);
    place = std::copy(label, label + N - 1, place);
    if (!number) {
        *place = '-';
        return place + 1;
    }
    if (*number >= 0 && *number <= 9) {
        *place = static_cast<char>('0' + *number);
        return place + 1;
    }
    return std::to_chars(place, place + 6, *number).ptr;
}

}  // namespace

// The line is made on every operation: the numbers go into one buffer, appended at once.
void writeOperateJournalLine(const olva::OvxRecord& ovxData, std::string& line) {
    line.assign("operate item=");
    if (ovxData.ovxUio && ovxData.ovxUio->isAttached())
        line += ovxData.ovxUio->name();
    else
        line += '-';
    char numbers[6 * longestField];
    char* place = numbers;
    place = writeField(place, " group=", ovxData.ovxGroupId);
    place = writeField(place, " type=", ovxData.ovxType);
    place = writeField(place, " status=", ovxData.ovxStatus);
    place = writeField(place, " level=", ovxData.ovxLevelId);
    place = writeField(place, " level1=", ovxData.ovxLevel1);
    place = writeField(place, " level2=", ovxData.ovxLevel2);
    line.append(numbers, static_cast<std::size_t>(place - numbers));
}

}  // namespace forms
