#pragma once
// Form descriptions (docs/form-description.md): finding one by title or file name, and
// reading one into a new FormInstance. A description is checked completely before anything is
// built; a bad one is refused with a message naming the file and the fault.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/services/SearchPath.h"

namespace host {

class FormInstance;

// The description whose file name without ".json" or whose title is titleOrFileName, without
// regard to letter case, in the first folder of formPath that has one; in a folder, file names
// win over titles. Descriptions that cannot be read for their titles are passed over, and noted
// in unreadable when it is given ("FILE: fault").
std::optional<std::filesystem::path> findFormDescription(const SearchPath& formPath, std::string_view titleOrFileName,
                                                         std::vector<std::string>* unreadable = nullptr);

// The form of a description, with its objects, default names and stored pictures; nullptr
// with error ("FILE: fault") when the description is refused.
std::unique_ptr<FormInstance> loadForm(const std::filesystem::path& description, std::string& error);

// Why a description was refused, for a tool that points at the place.
struct DescriptionRefusal {
    std::string fault;    // as loadForm's error, without the file: "object 3 (#Box1): unknown class \"Blob\""
    std::string reason;   // the fault without the object's place: "unknown class \"Blob\""
    int objectIndex = -1;  // the object at fault, counted from 0 in "objects"; -1 for the whole description
    std::optional<std::size_t> byteOffset;  // where the JSON reader stopped, for a description that is not JSON
};
std::unique_ptr<FormInstance> loadForm(const std::filesystem::path& description, DescriptionRefusal& refusal);

}  // namespace host
