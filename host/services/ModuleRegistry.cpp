#include "host/services/ModuleRegistry.h"

#include <dlfcn.h>

#include <algorithm>
#include <iterator>

#include "host/api/Text.h"
#include "host/services/WorkingFiles.h"

namespace host {

struct ModuleRegistry::Loaded {
    std::string name;
    void* handle = nullptr;
    ModuleInstance* instance = nullptr;
    int uses = 0;
};

namespace {

using CreateModule = ModuleInstance* (*)(Host&);

std::string loaderError() {
    const char* text = dlerror();
    return text ? text : "unknown error";
}

}  // namespace

ModuleRegistry::ModuleRegistry(SearchPath modulePath, Host& host) : modulePath_(std::move(modulePath)), host_(host) {}

ModuleRegistry::~ModuleRegistry() {
    while (!loaded_.empty()) {
        auto module = std::move(loaded_.back());
        loaded_.pop_back();
        unload(std::move(module));
    }
}

ModuleInstance* ModuleRegistry::acquire(std::string_view name) {
    for (auto& module : loaded_) {
        if (equalsNoCase(module->name, name)) {
            ++module->uses;
            return module->instance;
        }
    }

    const std::string moduleName(name);
    if (!isPlainFileName(moduleName) || !isPlainFileName(moduleName + ".so")) {
        constexpr std::size_t shown = 60;
        error_ = "refused module name \"" + moduleName.substr(0, shown) + (moduleName.size() > shown ? "..." : "") +
                 "\" (a file name of at most " + std::to_string(longestFileName - 3) +
                 " bytes without path separators or \"..\")";
        return nullptr;
    }
    const auto file = modulePath_.find(moduleName + ".so");
    if (!file) {
        error_ = "no module " + moduleName + ".so in " + modulePath_.text();
        return nullptr;
    }

    // A private copy is what is mapped: the module's file may be overwritten in place while
    // it runs (an install step), and a module built again must map its new code.
    std::string copyError;
    const auto copy = copies_.copyOf(*file, copyError);
    if (!copy) {
        error_ = "cannot load " + copyError;
        return nullptr;
    }
    auto module = std::make_unique<Loaded>();
    module->name = moduleName;
    dlerror();
    module->handle = dlopen(copy->file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module->handle) {
        error_ = "cannot load " + file->string() + ": " + loaderError();
        return nullptr;
    }
    auto create = reinterpret_cast<CreateModule>(dlsym(module->handle, moduleEntryName));
    if (!create) {
        error_ = file->string() + " has no entry " + moduleEntryName;
        dlclose(module->handle);
        return nullptr;
    }
    try {
        module->instance = create(host_);
    } catch (...) {
        module->instance = nullptr;
    }
    if (!module->instance) {
        error_ = file->string() + ": the module made no instance";
        dlclose(module->handle);
        return nullptr;
    }

    // Registered before its open step runs, so that a form the open step opens shares it.
    module->uses = 1;
    ModuleInstance* instance = module->instance;
    loaded_.push_back(std::move(module));
    try {
        instance->open();
    } catch (...) {
        // A module reports its failures itself and returns; one that throws from its open
        // step is broken and is not handed out.
        error_ = file->string() + ": the module's open step failed";
        auto broken = std::find_if(loaded_.begin(), loaded_.end(),
                                   [&](const auto& entry) { return entry->instance == instance; });
        if (broken != loaded_.end()) {
            delete (*broken)->instance;
            dlclose((*broken)->handle);
            loaded_.erase(broken);
        }
        return nullptr;
    }
    return instance;
}

void ModuleRegistry::release(std::string_view name) {
    auto found = std::find_if(loaded_.begin(), loaded_.end(),
                              [&](const auto& module) { return equalsNoCase(module->name, name); });
    if (found == loaded_.end() || (*found)->uses == 0) return;
    if (--(*found)->uses > 0 || unloadingHeld_) return;
    // Out of the registry before the close step runs: an acquire from inside it loads anew.
    auto module = std::move(*found);
    loaded_.erase(found);
    unload(std::move(module));
}

void ModuleRegistry::holdUnloading() { unloadingHeld_ = true; }

void ModuleRegistry::unloadHeld() {
    unloadingHeld_ = false;
    // One at a time, searching afresh: a close step may acquire or release modules itself.
    for (;;) {
        auto unused = std::find_if(loaded_.rbegin(), loaded_.rend(), [](const auto& module) { return module->uses == 0; });
        if (unused == loaded_.rend()) return;
        auto module = std::move(*unused);
        loaded_.erase(std::next(unused).base());
        unload(std::move(module));
    }
}

void ModuleRegistry::formClosed(std::uint16_t windowHandle) {
    for (const auto& module : loaded_)
        if (module->instance != nullptr) module->instance->formClosed(windowHandle);
}

int ModuleRegistry::useCount(std::string_view name) const {
    for (const auto& module : loaded_)
        if (equalsNoCase(module->name, name)) return module->uses;
    return 0;
}

void ModuleRegistry::unload(std::unique_ptr<Loaded> module) {
    try {
        module->instance->close();
    } catch (...) {
        // The instance goes regardless: its module is being unloaded.
    }
    delete module->instance;  // the instance's code lives in the module: delete before unloading
    module->instance = nullptr;
    dlclose(module->handle);
}

}  // namespace host
