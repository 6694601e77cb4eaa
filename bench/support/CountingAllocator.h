#pragma once
// Counts every allocation the program makes through operator new, so that a benchmark can say
// how many one step makes. A program that links this file has its operator new replaced
// (the shared libraries it loads use the same one).

#include <cstdint>

namespace bench {

// Allocations made since the program started, on every thread.
std::uint64_t allocationsSoFar();

}  // namespace bench
