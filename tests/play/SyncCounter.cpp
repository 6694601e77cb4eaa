// Preloaded into a program, counts the syncs it asks for (fsync, fdatasync) in place of doing
// them, and writes the count to the file OLVA_SYNC_COUNT names when the program ends.

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<long> syncs{0};
}  // namespace

extern "C" int fsync(int) {
    ++syncs;
    return 0;
}

extern "C" int fdatasync(int) {
    ++syncs;
    return 0;
}

__attribute__((destructor)) static void writeCount() {
    const char* file = std::getenv("OLVA_SYNC_COUNT");
    if (file == nullptr) return;
    if (std::FILE* out = std::fopen(file, "w")) {
        std::fprintf(out, "%ld\n", syncs.load());
        std::fclose(out);
    }
}
