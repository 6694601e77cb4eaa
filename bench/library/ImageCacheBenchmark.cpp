// The library's image table: opening on a full table of 5,000 pictures (1,000 item codes at
// the five image offsets), and painting's lookup of a picture that is cached.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/runtime/Clock.h"
#include "host/runtime/Runtime.h"
#include "host/services/ImageTable.h"
#include "library/items/Lifecycle.h"
#include "library/items/Painting.h"
#include "support/PlainPicture.h"
#include "support/ScratchDirectory.h"

namespace {

// Codes run from 0 to 999 and the offsets lie 2,000 apart, so no two sums meet: offset 1000 fills
// 1000 to 1999, offset 3000 fills 3000 to 3999. A thousand codes or fewer keep the count at
// exactly codes times offsets.
constexpr int itemCodes = 1000;
constexpr int offsets[] = {1000, 3000, 5000, 7000, 9000};

// A working directory holding a full image table, made once for all the benchmarks.
class FullImageTable {
public:
    FullImageTable() {
        std::filesystem::create_directory(directory_ / "pictures");
        for (int code = 0; code < itemCodes; ++code)
            for (int offset : offsets) {
                const int imageCode = code + offset;
                // The image code goes into the colour as well as the file name, so each picture is
                // given a colour of its own.
                directory_.write("pictures/" + std::to_string(imageCode) + ".png",
                                 olva::test::pngOfSize(16, 16, 0xFF000000u | static_cast<std::uint32_t>(imageCode)));
            }
        std::string error;
        if (!host::buildImageTable(directory_ / "pictures", directory_ / "ovxIcons.db", error))
            throw std::runtime_error("cannot build the image table: " + error);
    }
    const std::filesystem::path& directory() const { return directory_.path(); }

private:
    olva::test::ScratchDirectory directory_{"bench"};
};

// The table is built on the first call, which a Session makes while it is constructed, so its cost
// stays outside the timed loops.
const FullImageTable& fullImageTable() {
    static const FullImageTable table;  // made once; read only afterwards
    return table;
}

// The runtime is constructed from the clock and the observer, so both must be declared ahead of
// it.
struct Session {
    Session() : clock(0), runtime(settings(), clock, observer) {}
    static host::Settings settings() {
        host::Settings result;
        result.formPath = result.modulePath = result.workingDirectory = fullImageTable().directory();
        return result;
    }
    host::VirtualClock clock;
    host::Observer observer;
    host::Runtime runtime;
};

void openingOnAFullTable(benchmark::State& state) {
    Session session;
    // A new instance each round makes the library load the table again; the closing is timed along
    // with the opening.
    for (auto _ : state) {
        olva::Instance lib(session.runtime);
        olva::openLibrary(lib);
        if (!lib.olvaInitOkay || lib.ovxImageArray.size() != itemCodes * std::size(offsets))
            state.SkipWithError("the image table did not load whole");
        olva::closeLibrary(lib);
    }
}
BENCHMARK(openingOnAFullTable)->Unit(benchmark::kMillisecond);

void cachedPicture(benchmark::State& state) {
    Session session;
    olva::Instance lib(session.runtime);
    olva::openLibrary(lib);
    for (auto _ : state) {
        // Code 502 with offset 9000 gives 9502, one of the pictures written above.
        host::Picture picture = olva::getBmp(lib, "#ovx502_01", 9000);
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(cachedPicture);

}  // namespace

BENCHMARK_MAIN();
