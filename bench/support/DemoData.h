#pragma once
// A fresh copy of the installed demonstration data: the data directory a benchmark's forms run
// on, as a desk's first start makes one, and gone with the benchmark.

#include <stdexcept>
#include <string>

#include "host/play/SessionDirectory.h"
#include "host/runtime/modules/Settings.h"

namespace bench {

inline host::play::SessionDirectory copyOfDemoData() {
    std::string error;
    auto directory = host::play::SessionDirectory::copyOf(host::Settings::home() / "share/olva/demo", error);
    if (!directory.isValid()) throw std::runtime_error("no copy of the demonstration data: " + error);
    return directory;
}

}  // namespace bench
