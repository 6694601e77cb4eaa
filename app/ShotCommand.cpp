// olva shot: opens one form without a screen, on a virtual clock, in a fresh copy of the
// demonstration data (or a directory of the user's), and writes its picture as PNG once its
// open methods have run.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "app/SessionOptions.h"
#include "host/play/ClosingForms.h"
#include "host/render/CairoTextMeasure.h"
#include "host/render/FormRenderer.h"
#include "host/runtime/Clock.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/Observer.h"
#include "host/runtime/Runtime.h"
#include "host/runtime/modules/Settings.h"

namespace app {

namespace {

constexpr std::string_view commandName = "olva shot";

struct ShotOptions {
    std::string form;
    std::string output;
    int scale = 1;
    std::string directory;
    std::string now;
    std::vector<std::filesystem::path> formFolders;
};

constexpr int pictureWritten = 0;
constexpr int shotFailed = 1;

// Nobody is in front of a shot: information boxes are closed at once and noted on stderr, so
// that a form that could not set itself up says why.
class ShotObserver final : public host::Observer {
public:
    void infoBox(std::string_view title, std::string_view text) override {
        std::cerr << commandName << ": information box \"" << title << "\": " << text << "\n";
    }
};

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (file) return true;
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);  // no half-written picture is left behind
    return false;
}

int shot(const ShotOptions& options) {
    if (options.scale != 1 && options.scale != 2) {
        std::cerr << commandName << ": --scale is 1 or 2, not " << options.scale << "\n";
        return shotFailed;
    }
    const auto startTime = startTimeOption(commandName, options.now);
    if (!startTime) return shotFailed;
    const auto directory = sessionDirectoryOption(commandName, options.directory);
    if (!directory) return shotFailed;

    std::vector<std::uint8_t> png;
    {
        host::VirtualClock clock(*startTime);
        ShotObserver observer;
        host::Runtime runtime(host::Settings::installed(directory->path(), options.formFolders), clock, observer);
        runtime.setTextMeasure(std::make_shared<host::render::CairoTextMeasure>());
        std::string error;
        host::FormInstance* form = runtime.openForm(options.form, error);
        if (form == nullptr) {
            std::cerr << commandName << ": cannot open " << options.form << ": " << error << "\n";
            return shotFailed;
        }
        if (runtime.findForm(form->windowHandle()) != form) {
            std::cerr << commandName << ": " << options.form << " closed itself while opening\n";
            return shotFailed;
        }
        const host::render::Frame frame = host::render::renderForm(*form, options.scale);
        // PNG has no picture without pixels: a page of no width or height is said as such.
        if (frame.isEmpty()) {
            std::cerr << commandName << ": the page of " << options.form << " is " << frame.width << " x "
                      << frame.height << " pixels: there is nothing to take a picture of\n";
            host::play::closeOpenForms(runtime);
            return shotFailed;
        }
        png = host::render::encodePng(frame);
        host::play::closeOpenForms(runtime);
    }  // the forms close before the session's directory goes

    if (png.empty()) {
        std::cerr << commandName << ": the picture of " << options.form << " could not be encoded\n";
        return shotFailed;
    }
    if (!writeFile(options.output, png)) {
        std::cerr << commandName << ": cannot write " << options.output << "\n";
        return shotFailed;
    }
    return pictureWritten;
}

}  // namespace

void addShotCommand(CLI::App& olva) {
    auto options = std::make_shared<ShotOptions>();
    auto* command = olva.add_subcommand("shot", "open a form headless and write a picture of it");
    command->add_option("FORM", options->form, "the form, by title (\"Demo #1\") or file name (ovx_Base)")->required();
    command->add_option("-o,--output", options->output, "the PNG file to write")->required();
    command->add_option("--scale", options->scale, "frame pixels per form pixel: 1 or 2");
    command->add_option("--dir", options->directory,
                        "working directory of the form (default: a fresh copy of the demonstration data)");
    command->add_option("--now", options->now, "the virtual clock's time, YYYY-MM-DDTHH:MM:SS local time");
    addFormsOption(*command, options->formFolders);
    command->callback([options] { std::exit(shot(*options)); });
}

}  // namespace app
