// How long the item library's opening takes to read a whole image table: one scan of 5,000
// pictures through a table cursor, keeping every picture. It should stay well under 20 ms,
// which holds only while reading a picture never decodes it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "host/api/Host.h"
#include "host/api/TCursor.h"
#include "host/services/SqliteDatabase.h"

namespace {

class BenchmarkHost final : public host::Host {
public:
    explicit BenchmarkHost(std::filesystem::path directory) : directory_(std::move(directory)) {}
    void message(std::string_view) override {}
    void msgInfo(std::string_view, std::string_view) override {}
    void beep() override {}
    void sleep(std::int32_t) override {}
    void delayScreenUpdates(bool) override {}
    host::TimeOfDay time() override { return {}; }
    host::Date today() override { return {}; }
    std::filesystem::path workingDirectory() override { return directory_; }
    bool isFile(std::string_view) override { return false; }
    int enumFileList(std::string_view, std::string_view) override { return -1; }
    host::UIObject self() override { return host::UIObject(*this); }
    host::UIObject subject() override { return host::UIObject(*this); }
    host::Form currentForm() override { return host::Form(*this); }
    host::ModuleInstance* acquireModule(std::string_view) override { return nullptr; }
    void releaseModule(std::string_view) override {}
    void journal(std::string_view) override {}

private:
    std::filesystem::path directory_;
};

// An image table of count pictures of 83 x 16 pixels, like the items' own.
std::filesystem::path makeImageTable(int count) {
    std::string pattern = (std::filesystem::temp_directory_path() / "olva-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path directory = pattern;
    host::SqliteDatabase database;
    if (!database.open(directory / "ovxIcons.db", host::SqliteDatabase::Access::readWriteCreate)) std::abort();
    const auto png = host::Picture::fromPixels(83, 16, std::vector<std::uint32_t>(83 * 16, 0xFF808080)).pngBytes();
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
    return directory;
}

void loadWholeImageTable(benchmark::State& state) {
    const auto directory = makeImageTable(static_cast<int>(state.range(0)));
    BenchmarkHost host(directory);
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
    std::filesystem::remove_all(directory);
}
BENCHMARK(loadWholeImageTable)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
