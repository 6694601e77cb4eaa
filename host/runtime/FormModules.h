#pragma once
// Form modules: the shared libraries that hold the methods of forms. A module is loaded at
// the first opening of a form that names it and stays loaded for the life of the host; every
// opening of a form gets a new program from it. A driver can provide a program in place of
// a module file.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/api/DynArray.h"
#include "host/api/FormProgram.h"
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
    // Unloads the module, so that its next program comes from its file as the file is then;
    // every program made from it must be gone. False when it was not loaded.
    bool unload(std::string_view moduleName);

private:
    using EntryPoint = FormProgram* (*)(Host&);
    EntryPoint entryOf(std::string_view moduleName, std::string& error);

    struct Loaded {
        std::string name;
        std::filesystem::path file;
        void* handle = nullptr;  // from dlopen
        EntryPoint entry = nullptr;
    };
    const Loaded* loaded(std::string_view moduleName) const;

    SearchPath modulePath_;
    Host& host_;
    DynArray<ProgramFactory> provided_;
    std::vector<Loaded> loaded_;  // in load order
};

}  // namespace host
