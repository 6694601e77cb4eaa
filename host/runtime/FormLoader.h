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

namespace host {

class FormInstance;

// The description in formPath whose file name without ".json" or whose title is
// titleOrFileName, without regard to letter case; file names win over titles. Descriptions that
// cannot be read for their titles are passed over and noted in unreadable ("FILE: fault").
std::optional<std::filesystem::path> findFormDescription(const std::filesystem::path& formPath,
                                                         std::string_view titleOrFileName,
                                                         std::vector<std::string>& unreadable);

// The form of a description, with its objects, default names and stored pictures; nullptr
// with error ("FILE: fault") when the description is refused.
std::unique_ptr<FormInstance> loadForm(const std::filesystem::path& description, std::string& error);

}  // namespace host
