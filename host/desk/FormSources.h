#pragma once
// Where a form built by a project comes from. olva_add_form leaves NAME.sources beside the
// built description NAME.json: the files the form is built from (its description, its
// pictures, its module's sources) and the command that builds it again. The desk's --watch
// follows those files and runs the command when they change, so that "edit, save, look" needs
// no build by hand.
//
// A build runs as a child process of its own, without a shell, its output kept in a file, and
// is asked after without waiting: the event thread goes on while the project builds.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host::desk {

struct FormSources {
    std::vector<std::filesystem::path> files;
    std::vector<std::string> buildCommand;  // the program, then its arguments
};

// The sources of the form whose built description is description; nothing when there is no
// NAME.sources beside it. A NAME.sources that cannot be read gives nothing and says why in error.
std::optional<FormSources> readFormSources(const std::filesystem::path& description, std::string& error);

// The command as a person would type it, for messages.
std::string commandText(const std::vector<std::string>& command);

class SourceBuild {
public:
    SourceBuild() = default;
    // Stops a build still running (SIGTERM) and waits for it to end.
    ~SourceBuild();
    SourceBuild(const SourceBuild&) = delete;
    SourceBuild& operator=(const SourceBuild&) = delete;

    // Starts the command; false, with error, when it cannot be started.
    bool start(const std::vector<std::string>& command, std::string& error);
    bool running() const { return child_ > 0; }

    struct Outcome {
        bool succeeded = false;
        std::string failure;  // how it failed and the last lines it wrote
    };
    // The outcome once the build has ended, asked without waiting; nothing while it runs or
    // when none was started.
    std::optional<Outcome> finished();
    // Waits for the build to end (the desk stopping); its outcome is then given by finished.
    void wait();

private:
    pid_t child_ = -1;
    std::optional<int> endedStatus_;  // of a build waited for and not yet asked after
    std::vector<std::string> command_;
    std::filesystem::path output_;
};

}  // namespace host::desk
