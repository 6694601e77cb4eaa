// olva icons make CODE DIR: the five looks of an item code in the house style, drawn as the
// delivered items are drawn, into DIR as CODE.png files that olva icons build and olva icons
// add take:
//   --top-tab | --side-tab     a tab (its label is a Text object of the form, not in the picture)
//   --button LABEL             a push button with the word on its face
//   --symbol FILE.png          and a picture above the word
//   --size WxH                 in pixels (default: the size of the delivered items of the kind)
// Exit status 0, or 1 with the reason on stderr.

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "forms/pictures/ItemLooks.h"
#include "forms/pictures/LabelledButton.h"
#include "library/items/ItemNames.h"
#include "library/items/Lifecycle.h"

namespace app {

namespace {

using pictures::Canvas;
using pictures::Look;

struct MakeOptions {
    std::string code;
    std::string folder;
    bool topTab = false;
    bool sideTab = false;
    std::string buttonLabel;
    std::string symbol;
    std::string size;
};

[[noreturn]] void failWith(const std::string& error) {
    std::cerr << "olva icons make: " << error << "\n";
    throw CLI::RuntimeError(1);
}

struct Size {
    int width;
    int height;
};

Size sizeOf(const MakeOptions& options) {
    if (options.size.empty()) {
        if (options.topTab) return {pictures::topTabWidth, pictures::topTabHeight};
        if (options.sideTab) return {pictures::sideTabWidth, pictures::sideTabHeight};
        return {pictures::pushButtonWidth, pictures::pushButtonHeight};
    }
    int width = 0, height = 0;
    char end = 0;
    if (std::sscanf(options.size.c_str(), "%dx%d%c", &width, &height, &end) != 2)
        failWith("--size wants WIDTHxHEIGHT in pixels, as 83x16: " + options.size);
    constexpr int smallest = 12, largest = 1024;
    if (width < smallest || height < smallest || width > largest || height > largest)
        failWith("--size " + options.size + ": each side from " + std::to_string(smallest) + " to " +
                 std::to_string(largest) + " pixels");
    return {width, height};
}

// The item code, read as an item name is read, and whether its kind is the kind asked for.
int itemCodeOf(const MakeOptions& options) {
    olva::Settings settings;
    olva::setLibrarySettings(settings);
    const bool digits = !options.code.empty() && options.code.size() <= 3 &&
                        options.code.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) failWith("the item code is a whole number from 0 to 999: " + options.code);
    const std::string name = settings.ovxId + std::string(3 - options.code.size(), '0') + options.code;
    const int code = *olva::readItemCode(settings, name);
    const bool latches = olva::isLatchable(settings, name);
    const bool tab = options.topTab || options.sideTab;
    if (tab && !latches)
        failWith("item code " + options.code + " is a push button's: tabs latch, and their codes are above " +
                 std::to_string(settings.mode3Begins));
    if (!tab && latches)
        failWith("item code " + options.code + " is a tab's: push buttons have codes up to " +
                 std::to_string(settings.mode3Begins));
    return code;
}

pictures::ButtonContent buttonContent(const MakeOptions& options, Size size) {
    pictures::LabelledButton button{options.buttonLabel, nullptr};
    if (!options.symbol.empty()) {
        button.symbol = Canvas::fromPngFile(options.symbol, pictures::silver);
        if (!button.symbol) failWith(options.symbol + ": no readable PNG picture");
    }
    const std::string misfit = pictures::whyItDoesNotFit(button, size.width, size.height);
    if (!misfit.empty()) failWith(misfit + ": give a larger --size");
    return pictures::labelledContent(std::move(button));
}

void drawLook(const MakeOptions& options, const pictures::ButtonContent& content, Canvas& canvas, Look look) {
    if (options.topTab)
        pictures::drawTopTab(canvas, look);
    else if (options.sideTab)
        pictures::drawSideTab(canvas, look);
    else
        pictures::drawPushButton(canvas, look, content);
}

void make(const MakeOptions& options) {
    const int code = itemCodeOf(options);
    const Size size = sizeOf(options);
    const bool button = !options.topTab && !options.sideTab;
    const pictures::ButtonContent content = button ? buttonContent(options, size) : pictures::ButtonContent{};

    const std::filesystem::path folder = options.folder;
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (!std::filesystem::is_directory(folder, failure)) failWith(folder.string() + ": cannot make the folder");

    std::string written;
    for (const auto& [look, offset] : pictures::lookOffsets) {
        Canvas canvas(size.width, size.height, pictures::silver);
        drawLook(options, content, canvas, look);
        const std::string fileName = std::to_string(code + offset) + ".png";
        if (!canvas.writePng(folder / fileName)) failWith((folder / fileName).string() + ": cannot be written");
        written += " " + fileName;
    }
    std::cout << folder.string() << ":" << written << " (" << size.width << "x" << size.height << ")\n";
}

}  // namespace

void addIconsMakeCommand(CLI::App& icons) {
    auto options = std::make_shared<MakeOptions>();
    auto* command = icons.add_subcommand("make", "draw the five looks of an item code in the house style");
    command->add_option("CODE", options->code, "the item code, 0 to 999")->required();
    command->add_option("DIR", options->folder, "the folder to write CODE.png into (made when missing)")->required();
    auto* kind = command->add_option_group("kind", "what the item is");
    kind->add_flag("--top-tab", options->topTab, "a tab in a row above its page");
    kind->add_flag("--side-tab", options->sideTab, "a tab in a column beside its page");
    kind->add_option("--button", options->buttonLabel, "a push button with this word on its face");
    kind->require_option(1);
    command->add_option("--symbol", options->symbol, "a PNG picture above a push button's word")
        ->check(CLI::ExistingFile);
    command->add_option("--size", options->size, "WIDTHxHEIGHT in pixels (default: as the delivered items)");
    command->callback([options] {
        if (!options->symbol.empty() && options->buttonLabel.empty()) failWith("--symbol goes with --button");
        make(*options);
    });
}

}  // namespace app
