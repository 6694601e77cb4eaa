#pragma once
// Form modules: the shared libraries that hold the methods of forms. A module is loaded at
// the first opening of a form that names it, from a private copy of its file (ModuleCopies),
// and every opening of a form gets a new program from it until the module is loaded again or
// unloaded. Loading it again maps the file as it then is as a new build, while programs made
// from the build before keep running its code: a build stays mapped until the host ends.
// A driver can provide a program in place of a module file.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/api/DynArray.h"
#include "host/api/FormProgram.h"
#include "host/services/ModuleCopies.h"
#include "host/services/SearchPath.h"

namespace host {

class Host;

class FormModules {
public:
    using ProgramFactory = std::function<std::unique_ptr<FormProgram>(Host& host)>;

    FormModules(SearchPath modulePath, Host& host) : modulePath_(std::move(modulePath)), host_(host) {}
    // Unloads the modules; every program made from them must be gone by then.
    ~FormModules();
    FormModules(const FormModules&) = delete;
    FormModules& operator=(const FormModules&) = delete;

    void provide(std::string_view moduleName, ProgramFactory factory);

    // A new program of the module; nullptr with error saying why when the name is refused or
    // the module cannot be found, loaded or gives no program.
    std::unique_ptr<FormProgram> createProgram(std::string_view moduleName, std::string& error);

    // The file a module was loaded from; nothing while it is not loaded.
    std::optional<std::filesystem::path> fileOf(std::string_view moduleName) const;
    // Which build of the module new programs come from (the hash of the file's content as it
    // was loaded); empty while it is not loaded or is provided by the driver.
    std::string buildOf(std::string_view moduleName) const;
    // Loads the module's file as it is now, so that new programs run its code; programs made
    // before keep the build they run. False, with error saying why, when the file cannot be
    // found or loaded: the build loaded before stays in use. True at once when the file holds
    // the build in use.
    bool reload(std::string_view moduleName, std::string& error);
    // Unloads the module, so that its next program comes from its file as the file is then;
    // every program made from it must be gone. False when it was not loaded.
    bool unload(std::string_view moduleName);

private:
    using EntryPoint = FormProgram* (*)(Host&);
    EntryPoint entryOf(std::string_view moduleName, std::string& error);

    struct Loaded {
        std::string name;
        std::filesystem::path file;
        std::string build;
        void* handle = nullptr;  // from dlopen
        EntryPoint entry = nullptr;
    };
    const Loaded* loaded(std::string_view moduleName) const;
    std::optional<Loaded> load(std::string_view moduleName, std::string& error);

    SearchPath modulePath_;
    Host& host_;
    DynArray<ProgramFactory> provided_;
    ModuleCopies copies_;          // outlives the handles below
    std::vector<Loaded> loaded_;   // the build in use of each module, in load order
    std::vector<void*> replaced_;  // builds loaded again since: programs may still run them
};

}  // namespace host
