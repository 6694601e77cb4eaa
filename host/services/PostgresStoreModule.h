#pragma once
// The store on a PostgreSQL server lives in a module of its own beside the host library, with
// libpq and the TLS and Kerberos libraries libpq brings: a session that names no server maps
// none of them. makePostgresTableStore (TableStore.h) loads the module at its first call and
// keeps it loaded; the store it makes runs the module's code for as long as it lives.

#include <filesystem>
#include <string>

namespace host {

class TableStore;

// The module's file, in the folder of the host library (lib/ of the build tree and of every
// installation).
inline constexpr const char* postgresStoreModuleFile = "libolva_postgres_store.so";

// Its one entry: the store on the server uri names, or nullptr with error, as
// makePostgresTableStore says. The caller owns the store.
inline constexpr const char* postgresStoreEntryName = "olvaMakePostgresTableStore";
using MakePostgresTableStore = TableStore*(const std::string& uri, const std::filesystem::path& seedDirectory,
                                           std::string& error);

}  // namespace host
