// A form's handle on a library module; the host shares one instance per name.

#include "host/api/Library.h"

#include "host/api/Host.h"

namespace host {

Library::~Library() { close(); }

bool Library::open(std::string_view name) {
    close();
    askedFor_ = nullptr;
    instance_ = host_->acquireModule(name);
    if (instance_ == nullptr) return false;
    name_ = std::string(name);
    return true;
}

void Library::close() {
    if (instance_ == nullptr) return;
    instance_ = nullptr;
    askedFor_ = nullptr;
    host_->releaseModule(name_);
    name_.clear();
}

}  // namespace host
