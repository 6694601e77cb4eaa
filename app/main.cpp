// olva: the desk, scripted sessions, pictures of forms and image tables.

#include <CLI/CLI.hpp>

#include "app/Commands.h"

int main(int argc, char** argv) {
    CLI::App olva{"olva: image push buttons and tabs for the forms of a small form runtime"};
    olva.require_subcommand(1);
    app::addDeskCommand(olva);
    app::addPlayCommand(olva);
    app::addShotCommand(olva);
    app::addIconsCommand(olva);
    app::addCheckCommand(olva);
    app::addNewCommand(olva);
    CLI11_PARSE(olva, argc, argv);
    return 0;
}
