#include "host/runtime/FormModules.h"

#include <dlfcn.h>

#include "host/services/WorkingFiles.h"

namespace host {

FormModules::~FormModules() {
    entries_.empty();
    for (auto handle = handles_.rbegin(); handle != handles_.rend(); ++handle) dlclose(*handle);
}

void FormModules::provide(std::string_view moduleName, ProgramFactory factory) {
    provided_.set(moduleName, std::move(factory));
}

FormModules::EntryPoint FormModules::entryOf(std::string_view moduleName, std::string& error) {
    if (EntryPoint* known = entries_.find(moduleName)) return *known;
    const std::string fileName = std::string(moduleName) + ".so";
    if (!isPlainFileName(moduleName) || !isPlainFileName(fileName)) {
        constexpr std::size_t shown = 60;
        error = "module name refused (a file name of at most " + std::to_string(longestFileName - 3) +
                " bytes without path separators or \"..\"): " +
                std::string(moduleName.substr(0, shown)) + (moduleName.size() > shown ? "..." : "");
        return nullptr;
    }
    std::filesystem::path file = moduleDirectory_ / fileName;
    std::error_code failure;
    if (!std::filesystem::is_regular_file(file, failure)) {
        error = "module not found: " + file.string();
        return nullptr;
    }
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = "module cannot be loaded: " + file.string() + ": " + (reason != nullptr ? reason : "unknown reason");
        return nullptr;
    }
    auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, formEntryName));
    if (entry == nullptr) {
        dlclose(handle);
        error = "module has no " + std::string(formEntryName) + ": " + file.string();
        return nullptr;
    }
    handles_.push_back(handle);
    entries_.set(moduleName, entry);
    return entry;
}

std::unique_ptr<FormProgram> FormModules::createProgram(std::string_view moduleName, std::string& error) {
    if (ProgramFactory* factory = provided_.find(moduleName)) {
        std::unique_ptr<FormProgram> program = (*factory)(host_);
        if (program == nullptr) error = "module gives no program: " + std::string(moduleName);
        return program;
    }
    EntryPoint entry = entryOf(moduleName, error);
    if (entry == nullptr) return nullptr;
    // The entry point returns a bare pointer, which the host owns from here on.
    std::unique_ptr<FormProgram> program(entry(host_));
    if (program == nullptr) error = "module gives no program: " + std::string(moduleName);
    return program;
}

}  // namespace host
