#include "host/runtime/modules/FormModules.h"

#include <dlfcn.h>

#include <algorithm>

#include "host/api/Text.h"
#include "host/services/WorkingFiles.h"

namespace host {

FormModules::~FormModules() {
    for (auto module = loaded_.rbegin(); module != loaded_.rend(); ++module) dlclose(module->handle);
    for (auto handle = replaced_.rbegin(); handle != replaced_.rend(); ++handle) dlclose(*handle);
}

void FormModules::provide(std::string_view moduleName, ProgramFactory factory) {
    provided_.set(moduleName, std::move(factory));
}

const FormModules::Loaded* FormModules::loaded(std::string_view moduleName) const {
    for (const Loaded& module : loaded_)
        if (equalsNoCase(module.name, moduleName)) return &module;
    return nullptr;
}

std::optional<FormModules::Loaded> FormModules::load(std::string_view moduleName, std::string& error) {
    const std::string fileName = std::string(moduleName) + ".so";
    if (!isPlainFileName(moduleName) || !isPlainFileName(fileName)) {
        constexpr std::size_t shown = 60;
        error = "module name refused (a file name of at most " + std::to_string(longestFileName - 3) +
                " bytes without path separators or \"..\"): " +
                std::string(moduleName.substr(0, shown)) + (moduleName.size() > shown ? "..." : "");
        return std::nullopt;
    }
    std::optional<std::filesystem::path> file = modulePath_.find(fileName);
    if (!file) {
        error = "module not found: " + fileName + " in " + modulePath_.text();
        return std::nullopt;
    }
    std::string copyError;
    const std::optional<ModuleCopies::Copy> copy = copies_.copyOf(*file, copyError);
    if (!copy) {
        error = "module cannot be loaded: " + copyError;
        return std::nullopt;
    }
    if (const Loaded* known = loaded(moduleName); known != nullptr && known->build == copy->build) return *known;
    void* handle = dlopen(copy->file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = "module cannot be loaded: " + file->string() + ": " + (reason != nullptr ? reason : "unknown reason");
        return std::nullopt;
    }
    auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, formEntryName));
    if (entry == nullptr) {
        dlclose(handle);
        error = "module has no " + std::string(formEntryName) + ": " + file->string();
        return std::nullopt;
    }
    return Loaded{std::string(moduleName), *file, copy->build, handle, entry};
}

FormModules::EntryPoint FormModules::entryOf(std::string_view moduleName, std::string& error) {
    if (const Loaded* known = loaded(moduleName)) return known->entry;
    std::optional<Loaded> module = load(moduleName, error);
    if (!module) return nullptr;
    loaded_.push_back(std::move(*module));
    return loaded_.back().entry;
}

std::unique_ptr<FormProgram> FormModules::createProgram(std::string_view moduleName, std::string& error) {
    if (ProgramFactory* factory = provided_.find(moduleName)) {
        std::unique_ptr<FormProgram> program = (*factory)(host_);
        if (program == nullptr) error = "module gives no program: " + std::string(moduleName);
        return program;
    }
    EntryPoint entry = entryOf(moduleName, error);
    if (entry == nullptr) return nullptr;
    std::unique_ptr<FormProgram> program(entry(host_));
    if (program == nullptr) error = "module gives no program: " + std::string(moduleName);
    return program;
}

std::optional<std::filesystem::path> FormModules::fileOf(std::string_view moduleName) const {
    if (const Loaded* module = loaded(moduleName)) return module->file;
    return std::nullopt;
}

std::string FormModules::buildOf(std::string_view moduleName) const {
    if (const Loaded* module = loaded(moduleName)) return module->build;
    return {};
}

bool FormModules::reload(std::string_view moduleName, std::string& error) {
    std::optional<Loaded> fresh = load(moduleName, error);
    if (!fresh) return false;
    auto current = std::find_if(loaded_.begin(), loaded_.end(),
                                [&](const Loaded& module) { return equalsNoCase(module.name, moduleName); });
    if (current == loaded_.end()) {
        loaded_.push_back(std::move(*fresh));
    } else if (current->handle != fresh->handle) {
        replaced_.push_back(current->handle);
        *current = std::move(*fresh);
    }
    return true;
}

bool FormModules::unload(std::string_view moduleName) {
    auto found = std::find_if(loaded_.begin(), loaded_.end(),
                              [&](const Loaded& module) { return equalsNoCase(module.name, moduleName); });
    if (found == loaded_.end()) return false;
    dlclose(found->handle);
    loaded_.erase(found);
    return true;
}

}  // namespace host
