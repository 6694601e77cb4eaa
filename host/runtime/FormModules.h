#pragma once
// Form modules: the shared libraries that hold the methods of forms. A module is loaded at
// the first opening of a form that names it and stays loaded for the life of the host; every
// opening of a form gets a new program from it. A driver can provide a program in place of
// a module file.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/api/DynArray.h"
#include "host/api/FormProgram.h"

namespace host {

class Host;

class FormModules {
public:
    using ProgramFactory = std::function<std::unique_ptr<FormProgram>(Host& host)>;

    FormModules(std::filesystem::path moduleDirectory, Host& host)
        : moduleDirectory_(std::move(moduleDirectory)), host_(host) {}
    // Unloads the modules; every program made from them must be gone by then.
    ~FormModules();
    FormModules(const FormModules&) = delete;
    FormModules& operator=(const FormModules&) = delete;

    void provide(std::string_view moduleName, ProgramFactory factory);

    // A new program of the module; nullptr with error saying why when the name is refused or
    // the module cannot be found, loaded or gives no program.
    std::unique_ptr<FormProgram> createProgram(std::string_view moduleName, std::string& error);

private:
    using EntryPoint = FormProgram* (*)(Host&);
    EntryPoint entryOf(std::string_view moduleName, std::string& error);

    std::filesystem::path moduleDirectory_;
    Host& host_;
    DynArray<ProgramFactory> provided_;
    DynArray<EntryPoint> entries_;
    std::vector<void*> handles_;  // dlopen handles in load order
};

}  // namespace host
