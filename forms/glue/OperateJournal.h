#pragma once
// The journal line that records each notification a form's ovxOperate receives, so that a
// scripted session shows which item was operated and how it stands in its groups.

#include <string>

#include "library/OvxLib.h"

namespace forms {

// "operate item=NAME group=G type=T status=S level=L level1=A level2=B", written into line,
// which keeps its room from one notification to the next; a field the record leaves unset is
// written as "-".
void writeOperateJournalLine(const olva::OvxRecord& ovxData, std::string& line);

}  // namespace forms
