#pragma once
// The image table a form's items paint from: every look of every item code (item code + the
// look's offset) has a picture, and the five looks of one item code are of one size.

#include <filesystem>
#include <vector>

#include "app/check/Breach.h"
#include "host/runtime/Object.h"
#include "host/services/ImageTable.h"
#include "library/items/Instance.h"

namespace app::check {

std::vector<Breach> checkImageCodes(const std::vector<const host::Object*>& items, const olva::Settings& settings,
                                    const std::vector<host::ImageTableRow>& table,
                                    const std::filesystem::path& tableFile);

}  // namespace app::check
