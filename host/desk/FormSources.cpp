/*
 * Reads which files a form is built from and with what command, and runs that command as a child
 * process. A SourceBuild goes round a cycle: start spawns the child, finished is asked until it
 * gives an outcome, and then start may run again. The child's id marks the build as running until
 * finished takes the outcome, even when wait has already collected the exit status. One temporary
 * file holds the output of each build in turn and is removed with the object.
 */
#include "host/desk/FormSources.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/services/RegularFiles.h"

extern char** environ;

namespace host::desk {

namespace fs = std::filesystem;

std::optional<FormSources> readFormSources(const fs::path& description, std::string& error) {
    const fs::path file = fs::path(description).replace_extension(".sources");
    std::error_code failure;
    // With an error code given, exists does not throw: a file that cannot be looked up counts as
    // absent, and error stays untouched.
    if (!fs::exists(file, failure)) return std::nullopt;
    constexpr std::uintmax_t largest = 1024 * 1024;
    std::string fault;
    const std::optional<std::string> text = readRegularFile(file, largest, fault);
    if (!text) {
        error = file.string() + ": " + fault;
        return std::nullopt;
    }
    try {
        const nlohmann::json sources = nlohmann::json::parse(*text);
        FormSources read;
        for (const auto& source : sources.at("sources")) read.files.emplace_back(source.get<std::string>());
        for (const auto& word : sources.at("build")) read.buildCommand.push_back(word.get<std::string>());
        // Thrown to the handler below, which makes it the error text. start relies on a first
        // word, as it names the program.
        if (read.buildCommand.empty()) throw std::runtime_error("the build command is empty");
        return read;
    } catch (const std::exception& broken) {
        error = file.string() + ": not a list of sources: " + broken.what();
        return std::nullopt;
    }
}

// The words are joined without quoting, so {"make", "form"} reads "make form". FormWatcher also
// finds a command's build by this text, while start passes the words themselves.
std::string commandText(const std::vector<std::string>& command) {
    std::string text;
    for (const std::string& word : command) text += (text.empty() ? "" : " ") + word;
    return text;
}

// A child that wait has already collected is not signalled, as its process id may belong to
// another process by then.
SourceBuild::~SourceBuild() {
    // The desk is stopping: a build still running is given up, as a person stops one.
    if (child_ > 0 && !endedStatus_) ::kill(child_, SIGTERM);
    wait();
    if (!output_.empty()) ::unlink(output_.c_str());
}

bool SourceBuild::start(const std::vector<std::string>& command, std::string& error) {
    // A build in progress is left alone and the command passed in is not run; FormWatcher asks
    // running first and tries again at a later look.
    if (running()) return true;
    if (output_.empty()) {
        // mkstemp writes the name it chose over the X's, so the text must be a writable one. The
        // file is made once and closed here, as each child opens it by name.
        std::string pattern = (fs::temp_directory_path() / "olva-build-XXXXXX").string();
        const int descriptor = ::mkstemp(pattern.data());
        if (descriptor < 0) {
            error = "no file for the build's output";
            return false;
        }
        ::close(descriptor);
        output_ = pattern;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Truncating drops the previous build's output, so a failure quotes its own lines. Errors are
    // then duplicated from this descriptor, which must be open first; sharing one file position
    // keeps the two from overwriting each other.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_.c_str(), O_WRONLY | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> arguments;
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    // The result is the error number itself, not errno. A program that fails only after the child
    // exists may instead show up in finished as exit status 127.
    const int failed = ::posix_spawnp(&child_, arguments.front(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        // The id is unspecified after a failed spawn; -1 keeps running false.
        child_ = -1;
        error = commandText(command) + ": cannot be started: " + std::strerror(failed);
        return false;
    }
    command_ = command;
    return true;
}

namespace {

std::string lastLines(const fs::path& file, std::size_t count) {
    std::ifstream input(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(input, line);)
        if (!line.empty()) lines.push_back(line);
    std::string text;
    // With 10 lines and a count of 6 this begins at index 4. The comparison comes first because an
    // unsigned 3 - 6 would wrap to a huge index.
    for (std::size_t at = lines.size() > count ? lines.size() - count : 0; at < lines.size(); ++at)
        text += (text.empty() ? "" : " | ") + lines[at];
    return text;
}

}  // namespace

void SourceBuild::wait() {
    if (child_ <= 0 || endedStatus_) return;
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is then asked again.
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    endedStatus_ = status;
}

std::optional<SourceBuild::Outcome> SourceBuild::finished() {
    if (child_ <= 0) return std::nullopt;
    int status = 0;
    // Stands for a child already collected by wait, whose kept status is used: asking waitpid for
    // it a second time would fail.
    pid_t ended = child_;
    if (endedStatus_) status = *endedStatus_;
    else ended = ::waitpid(child_, &status, WNOHANG);
    // With WNOHANG, 0 means the child is still running.
    if (ended == 0) return std::nullopt;
    // Cleared before the outcome is returned, so each build is reported once and the next start is
    // free to run.
    child_ = -1;
    endedStatus_.reset();
    if (ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return Outcome{true, {}};
    // The lost case is tested first, as status holds nothing about the child when waitpid failed.
    // An exit status of 2 reads "make form exited with 2: " and then the last lines.
    std::string how = ended < 0                ? "was lost"
                      : WIFEXITED(status)      ? "exited with " + std::to_string(WEXITSTATUS(status))
                      : WIFSIGNALED(status)    ? "was ended by signal " + std::to_string(WTERMSIG(status))
                                               : "failed";
    constexpr std::size_t shown = 6;
    return Outcome{false, commandText(command_) + " " + how + ": " + lastLines(output_, shown)};
}

}  // namespace host::desk
