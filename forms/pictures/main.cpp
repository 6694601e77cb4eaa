// Makes the pictures of the forms: the pictures stored with the forms' bitmaps, and the
// pictures of the image table, one file CODE.png for every look of every item code.
//
//   olva_make_pictures STORED_DIR IMAGE_TABLE_DIR
//
// Exit status 0, or 1 with the file that could not be written on stderr.

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "forms/pictures/ButtonContents.h"
#include "forms/pictures/FormPictures.h"
#include "forms/pictures/ItemLooks.h"

namespace {

using namespace pictures;

struct PictureFile {
    std::string name;
    int width;
    int height;
    std::function<void(Canvas&)> draw;
};

// An item code and how it is drawn in a look.
struct ItemDrawing {
    int code;
    int width;
    int height;
    std::function<void(Canvas&, Look)> draw;
};

std::vector<ItemDrawing> itemDrawings() {
    const auto button = [](ButtonContent content) {
        return [content](Canvas& canvas, Look look) { drawPushButton(canvas, look, content); };
    };
    return {
        {1, pushButtonWidth, pushButtonHeight, button(okContent(true))},
        {2, pushButtonWidth, pushButtonHeight, button(cancelContent())},
        {4, pushButtonWidth, pushButtonHeight, button(helpContent())},
        {5, pushButtonWidth, pushButtonHeight, button(openContent())},
        {501, topTabWidth, topTabHeight, drawTopTab},
        {502, sideTabWidth, sideTabHeight, drawSideTab},
    };
}

// The items' stored pictures are their off look: what a form shows without the library.
std::vector<PictureFile> storedPictures() {
    const auto offButton = [](ButtonContent content) {
        return [content](Canvas& canvas) { drawPushButton(canvas, Look::off, content); };
    };
    return {
        {"sideTab.png", sideTabWidth, sideTabHeight, [](Canvas& canvas) { drawSideTab(canvas, Look::off); }},
        {"topTab.png", topTabWidth, topTabHeight, [](Canvas& canvas) { drawTopTab(canvas, Look::off); }},
        {"buttonOk.png", pushButtonWidth, pushButtonHeight, offButton(okContent(true))},
        {"buttonOkPlain.png", pushButtonWidth, pushButtonHeight, offButton(okContent(false))},
        {"buttonCancel.png", pushButtonWidth, pushButtonHeight, offButton(cancelContent())},
        {"buttonOpen.png", pushButtonWidth, pushButtonHeight, offButton(openContent())},
        {"buttonHelp.png", pushButtonWidth, pushButtonHeight, offButton(helpContent())},
        {"monthPrevious.png", monthButtonWidth, monthButtonHeight, [](Canvas& canvas) { drawMonthButton(canvas, false); }},
        {"monthNext.png", monthButtonWidth, monthButtonHeight, [](Canvas& canvas) { drawMonthButton(canvas, true); }},
        {"clockFace.png", clockDialSize, clockDialSize, drawClockDial},
        {"cornerNext.png", pageCornerSize, pageCornerSize, [](Canvas& canvas) { drawPageCorner(canvas, true); }},
        {"cornerPrevious.png", pageCornerSize, pageCornerSize, [](Canvas& canvas) { drawPageCorner(canvas, false); }},
        {"cameraStrip.png", cameraFrameSize * cameraFrames, cameraFrameSize, drawCameraStrip},
    };
}

bool write(const PictureFile& picture, const std::filesystem::path& folder) {
    Canvas canvas(picture.width, picture.height, silver);
    picture.draw(canvas);
    const auto file = folder / picture.name;
    if (canvas.writePng(file)) return true;
    std::cerr << "olva_make_pictures: cannot write " << file.string() << "\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: olva_make_pictures STORED_DIR IMAGE_TABLE_DIR\n";
        return 1;
    }
    const std::filesystem::path storedFolder = argv[1], imageTableFolder = argv[2];
    std::error_code failure;
    std::filesystem::create_directories(storedFolder, failure);
    std::filesystem::create_directories(imageTableFolder, failure);

    bool written = true;
    for (const auto& picture : storedPictures()) written = write(picture, storedFolder) && written;
    for (const auto& item : itemDrawings()) {
        for (const auto& [look, offset] : lookOffsets) {
            const PictureFile picture{std::to_string(item.code + offset) + ".png", item.width, item.height,
                                      [&item, look = look](Canvas& canvas) { item.draw(canvas, look); }};
            written = write(picture, imageTableFolder) && written;
        }
    }
    // Cairo and fontconfig keep their font caches to the end of the process; handing them back
    // keeps leak checkers quiet about memory that is not lost.
    cairo_debug_reset_static_data();
    FcFini();
    return written ? 0 : 1;
}
