// olva: the desk, scripted sessions, pictures of forms and image tables.

#include <exception>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/Commands.h"

namespace {

// A failure that no command foresaw: the program says so and ends, it does not abort.
constexpr int unforeseenFailure = 70;

}  // namespace

int main(int argc, char** argv) {
    CLI::App olva{"olva: image push buttons and tabs for the forms of a small form runtime"};
    olva.require_subcommand(1);
    app::addDeskCommand(olva);
    app::addPlayCommand(olva);
    app::addShotCommand(olva);
    app::addIconsCommand(olva);
    app::addCheckCommand(olva);
    app::addNewCommand(olva);
    app::addHelpCommand(olva);
    try {
        olva.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return olva.exit(error);
    } catch (const std::exception& failure) {
        std::cerr << "olva: unforeseen failure: " << failure.what() << "\n";
        return unforeseenFailure;
    } catch (...) {
        std::cerr << "olva: unforeseen failure\n";
        return unforeseenFailure;
    }
    return 0;
}
