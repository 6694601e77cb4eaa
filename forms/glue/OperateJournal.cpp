#include "forms/glue/OperateJournal.h"

#include <optional>

namespace forms {

namespace {

std::string numberOrDash(const std::optional<std::int16_t>& number) {
    return number ? std::to_string(*number) : "-";
}

}  // namespace

std::string operateJournalLine(const olva::OvxRecord& ovxData) {
    const std::string item = ovxData.ovxUio && !ovxData.ovxUio->name().empty() ? ovxData.ovxUio->name() : "-";
    return "operate item=" + item + " group=" + numberOrDash(ovxData.ovxGroupId) +
           " type=" + numberOrDash(ovxData.ovxType) + " status=" + numberOrDash(ovxData.ovxStatus) +
           " level=" + numberOrDash(ovxData.ovxLevelId) + " level1=" + numberOrDash(ovxData.ovxLevel1) +
           " level2=" + numberOrDash(ovxData.ovxLevel2);
}

}  // namespace forms
