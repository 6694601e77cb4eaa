// Image tables are files from outside: any bytes at all. Each input is written as the table
// file and read as the item library reads it when it opens, and as `olva icons list` and
// `olva icons check` read it. A table that the check passes is one the library takes whole,
// with a picture under each of its codes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "host/runtime/Runtime.h"
#include "host/services/ImageTable.h"
#include "library/items/Instance.h"
#include "library/items/Lifecycle.h"

namespace {

struct TableScene {
    olva::test::ScratchDirectory folder{"fuzz-image-table"};
    std::filesystem::path work = folder / "work";
    std::filesystem::path table = work / "ovxIcons.db";

    TableScene() { std::filesystem::create_directories(work); }
};

// Counts the information boxes the host shows.
class BoxCounter final : public host::Observer {
public:
    int boxes = 0;
    void infoBox(std::string_view, std::string_view) override { ++boxes; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TableScene scene;
    // SQLite may have left a journal of the table before: every input starts alone.
    olva::fuzz::emptyFolder(scene.work);
    olva::fuzz::writeFile(scene.table, data, size);

    std::string error;
    const auto listed = host::listImageTable(scene.table, error);
    const auto checked = host::checkImageTable(scene.table, error);

    host::VirtualClock clock{0};
    BoxCounter observer;
    host::Runtime runtime({scene.work, scene.work, scene.work}, clock, observer);
    olva::Instance lib(runtime);
    olva::openLibrary(lib);
    olva::closeLibrary(lib);

    if (checked) {
        olva::fuzz::require(listed && *listed == *checked, "a table that passes the check lists the same rows");
        olva::fuzz::require(lib.olvaInitOkay && observer.boxes == 0, "the library opens on a table that passes the check");
        olva::fuzz::require(lib.ovxImageArray.size() == checked->size(), "the library holds every code of the table");
    }
    if (!lib.olvaInitOkay) olva::fuzz::require(observer.boxes == 1, "a table the library refuses is told in a box");
    return 0;
}
