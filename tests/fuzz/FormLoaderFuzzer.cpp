// Form descriptions are text a person writes: any bytes at all. Each input is written as a
// description and opened by the host, with the built modules and a fresh copy of the
// demonstration data, so that a description naming a shipped form's module runs that form's
// code on whatever objects it describes. It either opens (and is then drawn and closed) or is
// refused with a message that begins with its file's name, having written nothing; it never
// throws, crashes or hangs.
// Opening by title reads every description of the form path, so the title search reads it too.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "host/render/FormRenderer.h"
#include "host/runtime/objects/FormInstance.h"
#include "host/runtime/modules/FormLoader.h"
#include "host/runtime/Runtime.h"

namespace {

// A form path holding the description and the pictures the shipped forms name.
struct LoaderScene {
    olva::test::ScratchDirectory folder{"fuzz-loader"};
    std::filesystem::path forms = folder / "forms";
    std::filesystem::path work = folder / "work";
    std::filesystem::path description = forms / "fuzzed_form.json";

    LoaderScene() {
        std::filesystem::create_directories(forms);
        std::filesystem::create_directory_symlink(olva::fuzz::formPath / "pictures", forms / "pictures");
        olva::fuzz::keepModulesLoaded();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const LoaderScene scene;
    olva::fuzz::writeFile(scene.description, data, size);
    olva::fuzz::copyFolder(olva::fuzz::demoData, scene.work);

    host::VirtualClock clock{0};
    host::Observer observer;
    host::Runtime runtime({scene.forms, olva::fuzz::modulePath, scene.work}, clock, observer);
    std::string error;
    host::FormInstance* form = runtime.openFormFile(scene.description, error);
    if (form != nullptr) {
        host::render::renderForm(*form, 1);
        runtime.closeForm(*form);
    } else {
        olva::fuzz::require(error.starts_with(scene.description.string() + ": "),
                            "a refusal names the description's file: " + error);
        static const auto demoContents = olva::fuzz::folderContents(olva::fuzz::demoData);
        olva::fuzz::require(olva::fuzz::folderContents(scene.work) == demoContents, "a refused form writes nothing");
    }
    std::vector<std::string> unreadable;
    host::findFormDescription(scene.forms, "a title that no form has", &unreadable);
    olva::fuzz::require(form == nullptr || unreadable.empty(), "a description that opens can be read for its title");
    return 0;
}
