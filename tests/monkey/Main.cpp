// The monkey: seeded random pointer and key input on all five forms, several open at once,
// through `olva play`'s own session, with the item rules checked after every line. Input
// comes in episodes of a fresh session each, so that a failure replays from the start of its
// episode; a failing episode is shrunk to a short script that `olva play` replays.
//
//   olva_monkey [--seed N] [--events N] [--seconds S] [--episode-length N] [--from-episode E]
//               [--episodes N] [--failure-script FILE] [--progress N]
//
// Exit status 0 when every rule held, 1 when one broke, 2 when the run could not start.

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tests/monkey/MonkeySession.h"
#include "tests/monkey/RandomInput.h"
#include "tests/monkey/Shrinking.h"

namespace monkey {
namespace {

struct Options {
    std::uint64_t seed = 1;
    std::int64_t events = 0;    // 0: as many as the time allows
    double seconds = 0;         // 0: no time limit
    int episodeLength = 1000;
    std::int64_t fromEpisode = 0;
    std::int64_t episodes = 0;  // 0: no limit
    std::string failureScript;  // where a shrunk script is written as well
    std::int64_t progress = 0;  // a progress line on stderr every N events
    int shrinkSeconds = 120;
};

// The seed of one episode, mixed from the run's seed and the episode's number (splitmix64).
std::uint64_t episodeSeed(std::uint64_t seed, std::int64_t episode) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(episode + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct Memory {
    long maxResidentKilobytes = 0;
    long residentKilobytes = 0;
};

Memory memoryNow() {
    Memory memory;
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) memory.maxResidentKilobytes = usage.ru_maxrss;
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (statm >> pages >> resident) memory.residentKilobytes = resident * (sysconf(_SC_PAGESIZE) / 1024);
    return memory;
}

std::string megabytes(long kilobytes) {
    return std::to_string(kilobytes / 1024) + "." + std::to_string((kilobytes % 1024) * 10 / 1024) + " MB";
}

struct Failure {
    std::int64_t episode = 0;
    std::size_t line = 0;  // the line after which the rule broke, from 1
    BrokenRule broken;
    Script script;  // the episode's lines up to that one
};

class Run {
public:
    explicit Run(const Options& options) : options_(options), started_(std::chrono::steady_clock::now()) {}

    int go();

private:
    bool timeIsUp() const {
        if (options_.events > 0 && events_ >= options_.events) return true;
        return options_.seconds > 0 && secondsSoFar() >= options_.seconds;
    }
    double secondsSoFar() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    }
    std::optional<Failure> episode(std::int64_t number);
    void report(const Failure& failure);
    void progress() const;

    const Options& options_;
    std::chrono::steady_clock::time_point started_;
    std::int64_t events_ = 0;
    std::int64_t episodesRun_ = 0;
    std::int64_t failures_ = 0;
    std::map<std::string, std::int64_t> failuresByRule_;
    std::optional<Memory> memoryAtStart_;
};

std::optional<Failure> Run::episode(std::int64_t number) {
    RandomInput input(episodeSeed(options_.seed, number));
    MonkeySession session;
    Script lines = input.opening();
    for (std::size_t index = 0;; ++index) {
        if (index == lines.size()) {
            if (index >= static_cast<std::size_t>(options_.episodeLength) || timeIsUp()) return std::nullopt;
            lines.push_back(input.next(session.runtime(), session.currentForm()));
        }
        std::vector<BrokenRule> broken = session.run(lines[index]);
        ++events_;
        if (options_.progress > 0 && events_ % options_.progress == 0) progress();
        if (!broken.empty()) {
            lines.resize(index + 1);
            return Failure{number, index + 1, broken.front(), std::move(lines)};
        }
    }
}

void Run::progress() const {
    std::cerr << "monkey: " << events_ << " events, " << failures_ << " failures, "
              << static_cast<std::int64_t>(secondsSoFar()) << " s, resident "
              << megabytes(memoryNow().residentKilobytes) << "\n";
}

void Run::report(const Failure& failure) {
    std::cout << "monkey: seed " << options_.seed << ", episode " << failure.episode << " (olva_monkey --seed "
              << options_.seed << " --from-episode " << failure.episode << " --episodes 1 replays it)\n"
              << "  after line " << failure.line << " `" << failure.script.back() << "`: " << failure.broken.rule
              << ": " << failure.broken.detail << "\n";
    // One shrunk script for each rule is enough to read; the other failures are counted.
    if (failuresByRule_[failure.broken.rule]++ > 0) return;

    const std::string rule = failure.broken.rule;
    Script shrunk = shrink(
        failure.script,
        [&rule](const Script& candidate) {
            const auto broken = firstBrokenRule(candidate);
            return broken && broken->rule == rule;
        },
        std::chrono::seconds(options_.shrinkSeconds));
    const auto again = firstBrokenRule(shrunk);
    shrunk.push_back("show state");
    shrunk.push_back("show items");

    std::cout << "  shrunk to " << shrunk.size() - 2 << " lines (" << (again ? again->detail : "did not fail again")
              << "); replay with olva play --now " << sessionStart << " SCRIPT:\n";
    for (const std::string& line : shrunk) std::cout << "    " << line << "\n";
    if (!options_.failureScript.empty()) {
        std::ofstream file(options_.failureScript);
        file << "# monkey seed " << options_.seed << ", episode " << failure.episode << ": " << rule << "\n";
        for (const std::string& line : shrunk) file << line << "\n";
        std::cout << "  written to " << options_.failureScript << "\n";
    }
    std::cout.flush();
}

int Run::go() {
    for (std::int64_t number = options_.fromEpisode; !timeIsUp(); ++number) {
        if (options_.episodes > 0 && episodesRun_ >= options_.episodes) break;
        std::optional<Failure> failure = episode(number);
        ++episodesRun_;
        if (!memoryAtStart_) memoryAtStart_ = memoryNow();
        if (failure) {
            ++failures_;
            report(*failure);
        }
    }
    const Memory atEnd = memoryNow();
    const Memory atStart = memoryAtStart_.value_or(atEnd);
    std::cout << "monkey: seed " << options_.seed << ", " << events_ << " events in " << episodesRun_ << " episodes of up to "
              << options_.episodeLength << ", " << failures_ << " failures, " << static_cast<std::int64_t>(secondsSoFar())
              << " s\n"
              << "monkey: memory after the first episode: max RSS " << megabytes(atStart.maxResidentKilobytes)
              << ", resident " << megabytes(atStart.residentKilobytes) << "; at the end: max RSS "
              << megabytes(atEnd.maxResidentKilobytes) << ", resident " << megabytes(atEnd.residentKilobytes) << "\n";
    return failures_ == 0 ? 0 : 1;
}

}  // namespace
}  // namespace monkey

int main(int argc, char** argv) {
    monkey::Options options;
    CLI::App app{"random pointer and key input on the forms, with the item rules checked after every event"};
    // An option given twice takes its last value, so that bench/monkey's defaults can be overridden.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--seed", options.seed, "the seed of the whole run");
    app.add_option("--events", options.events, "how many events (script lines) to run; 0 for no limit");
    app.add_option("--seconds", options.seconds, "how long to run; 0 for no limit");
    app.add_option("--episode-length", options.episodeLength, "events per episode, each a fresh session")
        ->check(CLI::PositiveNumber);
    app.add_option("--from-episode", options.fromEpisode, "the number of the first episode");
    app.add_option("--episodes", options.episodes, "how many episodes to run; 0 for no limit");
    app.add_option("--failure-script", options.failureScript, "write the shrunk script of a failure here too");
    app.add_option("--progress", options.progress, "a progress line on stderr every N events");
    app.add_option("--shrink-seconds", options.shrinkSeconds, "time allowed to shrink one failure");
    CLI11_PARSE(app, argc, argv);
    if (options.events <= 0 && options.seconds <= 0 && options.episodes <= 0) {
        std::cerr << "olva_monkey: give --events, --seconds or --episodes, or the run would never end\n";
        return 2;
    }
    try {
        return monkey::Run(options).go();
    } catch (const std::exception& error) {
        std::cerr << "olva_monkey: " << error.what() << "\n";
        return 2;
    }
}
