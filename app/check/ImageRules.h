#pragma once
// The image tables a form's items paint from, searched in order for each look: every look of
// every item code (item code + the look's offset) has a picture in one of them, and the five
// looks of one item code are of one size.

#include <filesystem>
#include <vector>

#include "app/check/Breach.h"
#include "host/runtime/objects/Object.h"
#include "host/services/ImageTable.h"
#include "library/items/Instance.h"

namespace app::check {

// A table's rows, with the file they are in.
struct ImageTableRows {
    std::filesystem::path file;
    std::vector<host::ImageTableRow> rows;
};

std::vector<Breach> checkImageCodes(const std::vector<const host::Object*>& items, const olva::Settings& settings,
                                    const std::vector<ImageTableRows>& tables);

}  // namespace app::check
