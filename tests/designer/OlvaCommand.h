#pragma once
// The olva command of the build tree, run as a person runs it: its exit code, what it printed
// and what it said on stderr.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace olva::test {

struct CommandRun {
    int exitCode = -1;
    std::string out;
    std::string errors;
};

inline std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A word for the shell, in single quotes.
inline std::string quoted(const std::string& word) {
    std::string text = "'";
    for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// arguments are already quoted for the shell, as is environment ("OLVA_HOME=..."), which the
// command runs with; the output goes through files in scratch.
inline CommandRun runOlva(const std::string& arguments, const std::filesystem::path& scratch,
                          const std::string& environment = "") {
    const auto out = scratch / "olva.out";
    const auto errors = scratch / "olva.err";
    const std::string command = (environment.empty() ? "" : "env " + environment + " ") +
                                std::string(OLVA_TEST_BUILD_DIR) + "/bin/olva " + arguments + " >" +
                                quoted(out.string()) + " 2>" + quoted(errors.string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWhole(out), readWhole(errors)};
}

}  // namespace olva::test
