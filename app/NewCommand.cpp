// olva new NAME DIR: a form project in DIR made from the installed template, that builds
// against this olva with two commands and opens in the desk. Exit status 0, or 1 with the
// reason on stderr.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/project/TemplateProject.h"
#include "host/api/Text.h"
#include "host/runtime/modules/FormLoader.h"
#include "host/runtime/modules/Settings.h"

namespace app {

namespace {

struct NewOptions {
    std::string name;
    std::string folder;
    std::string title;
};

[[noreturn]] void failWith(const std::string& error) {
    std::cerr << "olva new: " << error << "\n";
    throw CLI::RuntimeError(1);
}

// A form of one's own by the name of an installed form or of the item library would be found
// in its place, or would hide it.
void refuseTakenName(const std::string& name) {
    const host::Settings installed = host::Settings::installed(std::filesystem::current_path());
    if (host::equalsNoCase(name, "olva_Lib")) failWith("olva_Lib is the item library's name: choose another");
    if (auto taken = host::findFormDescription(installed.formPath, name))
        failWith(name + " is the name of the form " + taken->string() + ": choose another");
}

void makeNewProject(const NewOptions& options) {
    if (const std::string refused = project::whyNameIsRefused(options.name); !refused.empty()) failWith(refused);
    refuseTakenName(options.name);
    const project::ProjectRequest request{options.name, options.title.empty() ? options.name : options.title,
                                          options.folder};
    std::string error;
    const auto written = project::makeProject(request, project::installedTemplate(host::Settings::home()), error);
    if (!written) failWith(error);

    const std::string folder = options.folder;
    std::cout << "made " << folder << ":";
    for (const auto& file : *written)
        if (file.extension() != ".png") std::cout << " " << file.string();
    std::cout << " and the pictures in form/" << options.name << "/\n"
              << "build it:  cmake -S " << folder << " -B " << folder << "/build && cmake --build " << folder
              << "/build\n"
              << "open it:   olva desk --watch --forms " << folder << "/build/forms " << options.name << "\n";
}

}  // namespace

void addNewCommand(CLI::App& olva) {
    auto options = std::make_shared<NewOptions>();
    auto* command = olva.add_subcommand("new", "make a form project of your own from the template form");
    command->add_option("NAME", options->name, "the form's name: its module, its description and its CMake target")
        ->required();
    command->add_option("DIR", options->folder, "the project's folder, new or empty")->required();
    command->add_option("--title", options->title, "the title the form opens under (default: NAME)");
    command->callback([options] { makeNewProject(*options); });
}

}  // namespace app
