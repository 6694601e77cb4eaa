// makePostgresTableStore: the store on a server, from the module that holds it and libpq
// (PostgresStoreModule.h), loaded only when a session names a server.

#include <dlfcn.h>

#include <memory>
#include <string>

#include "host/services/PostgresStoreModule.h"
#include "host/services/TableStore.h"

namespace host {

namespace {

// The folder of the host library this code is in, where the module lies beside it.
std::filesystem::path folderOfHostLibrary() {
    Dl_info library{};
    if (dladdr(reinterpret_cast<const void*>(&folderOfHostLibrary), &library) == 0 || library.dli_fname == nullptr)
        return {};
    std::error_code failure;
    const auto file = std::filesystem::canonical(library.dli_fname, failure);
    return failure ? std::filesystem::path() : file.parent_path();
}

// The module's entry; nothing, with error, when the module cannot be loaded. The module stays
// loaded once loaded (the dynamic loader counts it as one, however often it is asked): a store
// it made runs its code until the store goes, and may be kept until the process ends.
MakePostgresTableStore* postgresStoreEntry(std::string& error) {
    const std::filesystem::path module = folderOfHostLibrary() / postgresStoreModuleFile;
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = std::string("cannot load the table store of PostgreSQL servers: ") +
                (reason != nullptr ? reason : module.string());
        return nullptr;
    }
    void* entry = dlsym(handle, postgresStoreEntryName);
    dlclose(handle);  // RTLD_NODELETE keeps it mapped
    if (entry == nullptr) {
        error = module.string() + " holds no " + postgresStoreEntryName + ": it is no table store of this olva";
        return nullptr;
    }
    return reinterpret_cast<MakePostgresTableStore*>(entry);
}

}  // namespace

std::unique_ptr<TableStore> makePostgresTableStore(const std::string& uri, std::filesystem::path seedDirectory,
                                                   std::string& error) {
    MakePostgresTableStore* make = postgresStoreEntry(error);
    if (make == nullptr) return nullptr;
    return std::unique_ptr<TableStore>(make(uri, seedDirectory, error));
}

}  // namespace host
