// olva icons add DB DIR: the pictures DIR/CODE.png added to the image table DB, replacing
// those of codes it has already, in one transaction.

#include <iostream>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "host/services/ImageTable.h"

namespace app {

namespace {

struct AddOptions {
    std::string tableFile;
    std::string folder;
};

std::string pictures(int count) { return std::to_string(count) + (count == 1 ? " picture" : " pictures"); }

}  // namespace

void addIconsAddCommand(CLI::App& icons) {
    auto options = std::make_shared<AddOptions>();
    auto* command = icons.add_subcommand("add", "add pictures named CODE.png to an image table, replacing codes it has");
    command->add_option("DB", options->tableFile, "the image table file")->required();
    command->add_option("DIR", options->folder, "folder of PNG pictures named by image code")->required();
    command->callback([options] {
        std::string error;
        const auto addition = host::addToImageTable(options->folder, options->tableFile, error);
        if (!addition) {
            std::cerr << "olva icons add: " << error << "\n";
            throw CLI::RuntimeError(1);
        }
        std::cout << options->tableFile << ": " << pictures(addition->added) << " added, "
                  << pictures(addition->replaced) << " replaced\n";
    });
}

}  // namespace app
