/*
 * Chooses between one plain run of counted clicks and the registered Google benchmarks, according
 * to the command line. The options are read first, into a click count and a form shape; a click
 * count hands both to the caller's function and ends the program before the benchmark library is
 * started.
 */
#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace bench {

namespace {

// The whole number after name= in argument; nothing when argument is not that option.
std::optional<std::string_view> optionValue(std::string_view argument, std::string_view name) {
    // The length test comes first so that reading the character after the name stays in bounds. It
    // turns away a bare --clicks, while --clicks= passes with an empty value, which readCount then
    // refuses.
    if (argument.size() <= name.size() + 2 || argument.substr(0, 2) != "--" || argument.substr(2, name.size()) != name ||
        argument[name.size() + 2] != '=')
        return std::nullopt;
    return argument.substr(name.size() + 3);
}

// The number must fill the whole text: 12x, an empty text, a negative number and one too large for
// 64 bits are refused.
bool readCount(std::string_view text, std::int64_t& count) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    return error == std::errc() && end == text.data() + text.size() && count >= 0;
}

}  // namespace

int benchmarkMain(int argc, char** argv,
                  const std::function<void(std::int64_t clicks, const FormShape& shape)>& countedRun) {
    std::optional<std::int64_t> clicks;
    FormShape shape;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        std::int64_t count = 0;
        auto take = [&](std::string_view name) {
            const auto value = optionValue(argument, name);
            if (!value) return false;
            if (!readCount(*value, count)) {
                std::fprintf(stderr, "%s: --%.*s wants a whole number\n", argv[0], static_cast<int>(name.size()),
                             name.data());
                std::exit(2);
            }
            return true;
        };
        if (take("clicks")) clicks = count;
        else if (take("tabs")) shape.mainTabs = static_cast<int>(count);
        else if (take("pairs")) shape.linkedPairs = static_cast<int>(count);
    }
    if (clicks) {
        countedRun(*clicks, shape);
        return 0;
    }
    // Without --clicks, a --tabs or --pairs is still among the arguments here, is reported as
    // unrecognized and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
