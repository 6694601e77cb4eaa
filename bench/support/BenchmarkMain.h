#pragma once
// The main of a click benchmark program. Run with --clicks=N it opens its form, clicks N
// times and ends, printing nothing: bench/run counts the instructions of a run of N clicks
// and of one of 2N under callgrind, and the difference is what N clicks cost, without the
// program's start and the form's opening. --tabs=N and --pairs=N shape that form (the main
// tabs of each pair, the linked pairs). Otherwise it runs its Google benchmarks.

#include <cstdint>
#include <functional>

#include "ClickForm.h"

namespace bench {

int benchmarkMain(int argc, char** argv, const std::function<void(std::int64_t clicks, const FormShape& shape)>& countedRun);

}  // namespace bench
