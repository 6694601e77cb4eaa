// olva play on the template form: a script of clicks on its top tabs, each click echoed and
// its paints, notification and focus written to the transcript, which goes to /dev/null as
// it would to a pipe.
//
// Counters: scriptLines and transcriptLines per second.

#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchmarkMain.h"
#include "bench/support/DemoData.h"
#include "host/play/PlaySession.h"
#include "host/play/ScriptReader.h"
#include "host/play/SessionDirectory.h"
#include "host/runtime/Clock.h"
#include "host/runtime/modules/Settings.h"

namespace {

// A stream that counts the lines written through it and keeps none of them.
class LineCounter final : public std::streambuf {
public:
    std::int64_t lines = 0;

protected:
    int_type overflow(int_type character) override {
        if (character == '\n') ++lines;
        return character;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        for (std::streamsize index = 0; index < count; ++index)
            if (text[index] == '\n') ++lines;
        return count;
    }
};

std::vector<host::play::ScriptLine> clicksOnTopTabs(std::int64_t clicks) {
    std::vector<host::play::ScriptLine> script;
    script.reserve(static_cast<std::size_t>(clicks));
    for (std::int64_t count = 0; count < clicks; ++count)
        script.push_back(*host::play::readScriptLine(static_cast<int>(count + 2),
                                                     count % 2 == 0 ? "click #ovx501_02" : "click #ovx501_03"));
    return script;
}

void runAll(host::play::PlaySession& session, const std::vector<host::play::ScriptLine>& script) {
    for (const auto& line : script) session.runLine(line);
    session.flushTranscript();
}

struct TemplateSession {
    explicit TemplateSession(std::ostream& output)
        : directory(bench::copyOfDemoData()),
          session(host::Settings::installed(directory.path()), host::localMilliseconds(1994, 5, 18, 10, 20, 30), output) {
        if (!session.runLine(*host::play::readScriptLine(1, "open ovx_Base")))
            throw std::runtime_error("the template form did not open");
    }
    host::play::SessionDirectory directory;
    host::play::PlaySession session;
};

void PlayClicks(benchmark::State& state) {
    LineCounter counter;
    std::ostream output(&counter);
    TemplateSession play(output);
    const auto script = clicksOnTopTabs(1000);
    runAll(play.session, script);
    const std::int64_t linesBefore = counter.lines;
    std::int64_t scriptLines = 0;
    for (auto _ : state) {
        runAll(play.session, script);
        scriptLines += static_cast<std::int64_t>(script.size());
    }
    state.counters["scriptLines"] = benchmark::Counter(static_cast<double>(scriptLines), benchmark::Counter::kIsRate);
    state.counters["transcriptLines"] =
        benchmark::Counter(static_cast<double>(counter.lines - linesBefore), benchmark::Counter::kIsRate);
}
BENCHMARK(PlayClicks)->Unit(benchmark::kMillisecond);

// The transcript written to a file, as olva play writes it to a pipe or a terminal.
void PlayClicksIntoAFile(benchmark::State& state) {
    std::ofstream output("/dev/null");
    TemplateSession play(output);
    const auto script = clicksOnTopTabs(1000);
    std::int64_t scriptLines = 0;
    for (auto _ : state) {
        runAll(play.session, script);
        scriptLines += static_cast<std::int64_t>(script.size());
    }
    state.counters["scriptLines"] = benchmark::Counter(static_cast<double>(scriptLines), benchmark::Counter::kIsRate);
}
BENCHMARK(PlayClicksIntoAFile)->Unit(benchmark::kMillisecond);

void countedClicks(std::int64_t clicks, const bench::FormShape&) {
    std::ofstream output("/dev/null");
    TemplateSession play(output);
    runAll(play.session, clicksOnTopTabs(clicks));
}

}  // namespace

int main(int argc, char** argv) { return bench::benchmarkMain(argc, argv, countedClicks); }
