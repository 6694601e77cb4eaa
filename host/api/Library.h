#pragma once
// Library modules: shared libraries loaded by name. Every form that opens one name shares one
// instance; its open step runs at the first open, its close step after the last close.
//
// A module exports
//     extern "C" host::ModuleInstance* olva_create_module(host::Host& host);
// returning a new instance, which the host deletes after its close step.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace host {

class Host;

class ModuleInstance {
public:
    virtual ~ModuleInstance() = default;
    virtual void open() = 0;
    virtual void close() = 0;
    // A form closed, after its own close methods ran: what the instance keeps for the form's
    // window handle goes with it, as the handle may later be another form's.
    virtual void formClosed(std::uint16_t /*windowHandle*/) {}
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

    // The instance as the interface the module implements. Forms ask on every call into the
    // module, so the last answer is kept.
    template <class Interface>
    Interface* as() const {
        if (askedFor_ != &typeid(Interface)) {
            answer_ = dynamic_cast<Interface*>(instance_);
            askedFor_ = &typeid(Interface);
        }
        return static_cast<Interface*>(answer_);
    }

private:
    Host* host_;
    std::string name_;
    ModuleInstance* instance_ = nullptr;
    mutable const std::type_info* askedFor_ = nullptr;
    mutable void* answer_ = nullptr;
};

inline constexpr const char* moduleEntryName = "olva_create_module";

}  // namespace host
