// olva icons: makes, lists and checks image tables.
//   olva icons build DIR OUT.db   a table from the pictures DIR/CODE.png
//   olva icons list DB            one line "CODE WIDTHxHEIGHT" per row
//   olva icons check DB           every row readable, every picture decodable
//   olva icons make CODE DIR ...  the five looks of an item code (IconsMakeCommand.cpp)
//   olva icons add DB DIR         pictures added to a table (IconsAddCommand.cpp)
// Exit status 0, or 1 with the reason on stderr.

#include <iostream>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "host/services/ImageTable.h"

namespace app {

namespace {

struct IconsOptions {
    std::string folder;
    std::string tableFile;
};

[[noreturn]] void failWith(const std::string& error) {
    std::cerr << "olva icons: " << error << "\n";
    throw CLI::RuntimeError(1);
}

void printRows(const std::vector<host::ImageTableRow>& rows) {
    for (const auto& row : rows) std::cout << row.code << ' ' << row.width << 'x' << row.height << '\n';
}

}  // namespace

void addIconsCommand(CLI::App& olva) {
    auto* icons = olva.add_subcommand("icons", "make, list, check and add to image tables; draw the looks of items");
    icons->require_subcommand(1);
    addIconsMakeCommand(*icons);
    addIconsAddCommand(*icons);
    auto options = std::make_shared<IconsOptions>();

    auto* build = icons->add_subcommand("build", "make an image table from a folder of pictures named CODE.png");
    build->add_option("DIR", options->folder, "folder of PNG pictures named by image code")->required();
    build->add_option("OUT", options->tableFile, "the image table file to write (OUT.db)")->required();
    build->callback([options] {
        std::string error;
        const auto written = host::buildImageTable(options->folder, options->tableFile, error);
        if (!written) failWith(error);
        std::cout << options->tableFile << ": " << *written << " pictures\n";
    });

    auto* list = icons->add_subcommand("list", "print CODE WIDTHxHEIGHT for every row of an image table");
    list->add_option("DB", options->tableFile, "the image table file")->required();
    list->callback([options] {
        std::string error;
        const auto rows = host::listImageTable(options->tableFile, error);
        if (!rows) failWith(error);
        printRows(*rows);
    });

    auto* check = icons->add_subcommand("check", "check that every row of an image table reads and decodes");
    check->add_option("DB", options->tableFile, "the image table file")->required();
    check->callback([options] {
        std::string error;
        const auto rows = host::checkImageTable(options->tableFile, error);
        if (!rows) failWith(error);
        std::cout << options->tableFile << ": " << rows->size() << " pictures, all readable\n";
    });
}

}  // namespace app
