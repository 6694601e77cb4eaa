/*
 * Gives each test a PostgreSQL database of its own on a server that a shell script starts and
 * stops. The state file's first line leads to the server's folder, and serverUri turns that into
 * the URI every connection here uses. A ScratchDatabase connects to the server's postgres database
 * to create and later drop its own. The server must therefore be running before one is
 * constructed.
 */
#include "tables/TestServer.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace olva::test {

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// libpq hands back a connection object even when connecting failed, and that object holds the
// error text. The unique_ptr closes it on the throwing path too, after the message has been
// copied.
Connection connect(const std::string& uri) {
    Connection connection(PQconnectdb(uri.c_str()), &PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw std::runtime_error("cannot reach the test server " + uri + ": " + PQerrorMessage(connection.get()));
    return connection;
}

// Returns an empty string on success, otherwise the server's message. Rows a query yields are
// dropped with the result.
std::string run(PGconn* connection, const std::string& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return {};
    return PQresultErrorMessage(result.get());
}

}  // namespace

std::filesystem::path sharedServerState() { return std::filesystem::path(OLVA_TEST_BUILD_DIR) / "tests/tables/postgres.state"; }

std::string serverUri(const std::filesystem::path& state, const std::string& database) {
    std::ifstream file(state);
    std::string folder;
    std::getline(file, folder);
    if (folder.empty()) throw std::runtime_error("no test server: " + state.string() + " names none");
    return "postgresql:///" + database + "?host=" + folder + "&user=olva";
}

bool controlServer(const std::string& action, const std::filesystem::path& state) {
    const std::string command = std::string(OLVA_TEST_SOURCE_DIR) + "/tables/postgres-server.sh " + action + " '" +
                                state.string() + "'";
    return std::system(command.c_str()) == 0;
}

ScratchDatabase::ScratchDatabase(std::filesystem::path state) : state_(std::move(state)) {
    static std::atomic<int> made{0};
    // The process id keeps test programs running side by side apart, the counter the databases
    // within one process.
    name_ = "olva_test_" + std::to_string(getpid()) + "_" + std::to_string(made++);
    Connection admin = connect(serverUri(state_, "postgres"));
    if (const std::string failure = run(admin.get(), "CREATE DATABASE " + name_); !failure.empty())
        throw std::runtime_error("cannot make the test database " + name_ + ": " + failure);
}

ScratchDatabase::~ScratchDatabase() {
    try {
        Connection admin = connect(serverUri(state_, "postgres"));
        // FORCE ends sessions still connected to the database, which would otherwise make the
        // server refuse the drop.
        run(admin.get(), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (...) {
        // A server that is gone took its databases with it.
    }
}

std::string ScratchDatabase::execute(const std::string& sql) const {
    Connection connection = connect(uri());
    return run(connection.get(), sql);
}

}  // namespace olva::test
