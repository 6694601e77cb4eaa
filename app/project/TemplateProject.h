#pragma once
// A form project made from the installed template (share/olva/template): the template's
// description with the new title and module, its module source with the form's own class
// name, the pictures its bitmaps store, and a CMakeLists and README around them:
//   DIR/CMakeLists.txt, DIR/README.md
//   DIR/form/NAME.json, DIR/form/CLASS.cpp, DIR/form/NAME/*.png
//   DIR/tests/NAME.play, DIR/tests/NAME.expected: a scripted session of the form and its transcript

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app::project {

struct ProjectRequest {
    std::string name;   // the form's file and module name
    std::string title;  // the title it opens under
    std::filesystem::path folder;
};

// The class of the form's program: the name in words joined up, ending in "Form"
// ("parts_list" gives PartsListForm).
std::string className(const std::string& name);

// Why the name cannot name a form of its own; empty when it can.
std::string whyNameIsRefused(const std::string& name);

// Where the template lies in an olva tree.
struct InstalledTemplate {
    std::filesystem::path olvaPrefix;     // the tree: the project's CMakeLists looks for olva there
    std::filesystem::path folder;         // share/olva/template
    std::filesystem::path pictureFolder;  // the folder the template's pictures/ stands for
};
InstalledTemplate installedTemplate(const std::filesystem::path& olvaPrefix);

// Makes the project; the files written, relative to the folder, or nothing with error saying
// why. The project is made beside the folder and moved into place at the end, so that a
// failure leaves no half project.
std::optional<std::vector<std::filesystem::path>> makeProject(const ProjectRequest& request,
                                                              const InstalledTemplate& source, std::string& error);

}  // namespace app::project
