#pragma once
// Library modules by name: "<name>.so" in the first folder of the module path that has it,
// loaded once, from a private copy of the file (ModuleCopies), and shared. The first acquire of a name loads the module, creates its one
// instance and runs the instance's open step; every further acquire returns the same
// instance. The release that balances the last acquire runs the close step, deletes the
// instance and unloads the module, at once or, while unloading is held, when the hold ends.
// Names are compared without regard to letter case.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/api/Library.h"
#include "host/services/ModuleCopies.h"
#include "host/services/SearchPath.h"

namespace host {

class Host;

class ModuleRegistry {
public:
    ModuleRegistry(SearchPath modulePath, Host& host);
    ModuleRegistry(const std::filesystem::path& moduleDirectory, Host& host)
        : ModuleRegistry(SearchPath(moduleDirectory), host) {}
    // Closes and unloads the modules still in use, the last loaded first.
    ~ModuleRegistry();
    ModuleRegistry(const ModuleRegistry&) = delete;
    ModuleRegistry& operator=(const ModuleRegistry&) = delete;

    // The shared instance, or nullptr (with lastError) when the name is refused (empty, a
    // path separator, "..") or the module cannot be found, loaded or created.
    ModuleInstance* acquire(std::string_view name);
    // Balances one acquire; a name that is not in use is ignored.
    void release(std::string_view name);

    // While unloading is held, a module whose last use is released stays loaded and its
    // instance alive: its code may still be running further up the stack, as when a form
    // closes itself from inside a call into the module. An acquire before the hold ends takes
    // the same instance back into use, without a new open step.
    void holdUnloading();
    // Ends the hold: runs the close step of every module released meanwhile and unloads it,
    // the last loaded first.
    void unloadHeld();

    // Tells every loaded instance that the form of windowHandle closed.
    void formClosed(std::uint16_t windowHandle);

    // How many acquires of name are not yet released.
    int useCount(std::string_view name) const;
    const std::string& lastError() const { return error_; }

private:
    struct Loaded;
    void unload(std::unique_ptr<Loaded> module);

    SearchPath modulePath_;
    Host& host_;
    ModuleCopies copies_;  // outlives the modules loaded from them
    std::vector<std::unique_ptr<Loaded>> loaded_;  // in load order; unused ones wait for unloadHeld
    bool unloadingHeld_ = false;
    std::string error_;
};

}  // namespace host
