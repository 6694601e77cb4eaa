// Fontconfig starts only when text is measured: a measure that measured nothing has read no
// configuration, mapped no font cache and started no thread to do it in. A program of its own,
// so that nothing before it has started fontconfig.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/api/Constants.h"
#include "host/render/CairoTextMeasure.h"
#include "host/runtime/objects/Object.h"

namespace {

bool fontCacheMapped() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("fontconfig") != std::string::npos && line.find(".cache-") != std::string::npos) return true;
    return false;
}

std::size_t threads() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// Fontconfig, started, maps its caches on a thread of Pango's: while that thread runs there are
// two, and once it has ended the caches are mapped.
bool fontconfigStarted() { return threads() > 1 || fontCacheMapped(); }

TEST(FontsOnDemand, AMeasureStartsFontconfigAtItsFirstTextAndNotBefore) {
    ASSERT_FALSE(fontconfigStarted());
    host::render::CairoTextMeasure measure;
    EXPECT_FALSE(fontconfigStarted()) << "made before any text is measured";

    const host::Font font{"Liberation Sans", 8, host::Black, false};
    EXPECT_GT(measure.metrics(font).ascent, 0);
    EXPECT_GT(measure.advance(font, "Colours"), 0.0);
}

}  // namespace
