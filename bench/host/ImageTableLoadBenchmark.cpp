// How long the item library's opening takes to read a whole image table: one scan of 5,000
// pictures through a table cursor, keeping every picture. It should stay well under 20 ms,
// which holds only while reading a picture never decodes it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "host/api/TCursor.h"
#include "host/services/SqliteDatabase.h"
#include "support/FormlessHost.h"
#include "support/PlainPicture.h"
#include "support/ScratchDirectory.h"

namespace {

// An image table of count pictures of 83 x 16 pixels, like the items' own.
void writeImageTable(const std::filesystem::path& file, int count) {
    host::SqliteDatabase database;
    if (!database.open(file, host::SqliteDatabase::Access::readWriteCreate)) std::abort();
    const auto png = olva::test::pngOfSize(83, 16, 0xFF808080);
    database.transaction([&] {
        database.execute("CREATE TABLE ovxIcons (code INTEGER PRIMARY KEY, picture BLOB)");
        auto insert = database.prepare("INSERT INTO ovxIcons VALUES (?1, ?2)");
        for (int code = 0; code < count; ++code) {
            insert.reset();
            insert.bind(1, host::Value(code));
            insert.bindBlob(2, png);
            insert.run();
        }
        return true;
    });
}

void loadWholeImageTable(benchmark::State& state) {
    const olva::test::ScratchDirectory directory("bench");
    writeImageTable(directory / "ovxIcons.db", static_cast<int>(state.range(0)));
    olva::test::FormlessHost host(directory.path());
    for (auto _ : state) {
        host::TCursor cursor(host);
        std::map<std::int64_t, host::Picture> cache;
        if (!cursor.open("ovxIcons.db")) state.SkipWithError("cannot open the table");
        cursor.scan([&](host::TCursor& record) {
            const host::Value picture = record(2);
            if (picture.isPicture()) cache[record(1).asWholeNumber().value_or(-1)] = *picture.asPicture();
            return true;
        });
        benchmark::DoNotOptimize(cache);
    }
}
BENCHMARK(loadWholeImageTable)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
