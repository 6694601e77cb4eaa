#pragma once
// Library modules: shared libraries loaded by name. Every form that opens one name shares one
// instance; its open step runs at the first open, its close step after the last close.
//
// A module exports
//     extern "C" host::ModuleInstance* olva_create_module(host::Host& host);
// returning a new instance, which the host deletes after its close step.

#include <memory>
#include <string>
#include <string_view>

namespace host {

class Host;

class ModuleInstance {
public:
    virtual ~ModuleInstance() = default;
    virtual void open() = 0;
    virtual void close() = 0;
};

// A form's handle on a library module.
class Library {
public:
    explicit Library(Host& host) : host_(&host) {}
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library();

    // Loads the module of that name from the host's module path; false when it cannot be found
    // or loaded.
    bool open(std::string_view name);
    void close();
    bool isOpen() const { return instance_ != nullptr; }

    // The instance as the interface the module implements.
    template <class Interface>
    Interface* as() const {
        return dynamic_cast<Interface*>(instance_);
    }

private:
    Host* host_;
    std::string name_;
    ModuleInstance* instance_ = nullptr;
};

inline constexpr const char* moduleEntryName = "olva_create_module";

}  // namespace host
