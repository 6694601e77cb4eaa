// The store on a PostgreSQL server comes from a module of its own: the host maps libpq (and the
// TLS libraries it brings) only once a server is named, and the store it then makes answers as
// the store does, here for a server that cannot be reached.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/services/TableStore.h"

namespace {

bool mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}

TEST(PostgresStoreLoading, LibpqIsMappedOnlyOnceAServerIsNamed) {
    EXPECT_FALSE(mapped("/libpq.so")) << "a program of the host that names no server maps libpq";
    EXPECT_FALSE(mapped("/libolva_postgres_store.so"));

    std::string error;
    const auto store = host::makePostgresTableStore("postgresql://olva:s3cret@/olva?host=/nonexistent/olva-test", {}, error);
    EXPECT_FALSE(store);
    EXPECT_NE(error.find("cannot reach the table server postgresql://olva@/olva?host=/nonexistent/olva-test"),
              std::string::npos)
        << error;
    EXPECT_TRUE(mapped("/libolva_postgres_store.so"));
    EXPECT_TRUE(mapped("/libpq.so"));
}

}  // namespace
