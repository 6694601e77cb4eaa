#pragma once
// The private PostgreSQL server the tests' fixture started (postgres-server.sh), and databases
// of one's own on it: each test works in a fresh database, dropped when it ends.

#include <filesystem>
#include <string>

namespace olva::test {

// The state file of a server started by postgres-server.sh: it names the server's folder, whose
// Unix socket the server listens on.
std::filesystem::path sharedServerState();

// A connection URI for database on the server whose state file is state.
std::string serverUri(const std::filesystem::path& state, const std::string& database);

// Runs postgres-server.sh with action (start, stop, pause, resume) on state; true when it
// succeeded.
bool controlServer(const std::string& action, const std::filesystem::path& state);

class ScratchDatabase {
public:
    // Throws std::runtime_error when the database cannot be made.
    explicit ScratchDatabase(std::filesystem::path state = sharedServerState());
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    std::string uri() const { return serverUri(state_, name_); }
    // Runs sql on the database past every store (to change a table behind the forms' back, or
    // end a session's connection); the reason when it fails, else empty.
    std::string execute(const std::string& sql) const;

private:
    std::filesystem::path state_;
    std::string name_;
};

}  // namespace olva::test
