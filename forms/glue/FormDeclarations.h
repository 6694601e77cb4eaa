#pragma once
// The declarations every form that uses olva_Lib carries: its handle on the library, whether
// the form's open managed to open it, and the name it opens it under. The methods of every
// object of the form reach the library through these.

#include <string_view>

#include "host/api/Host.h"
#include "host/api/Library.h"
#include "host/api/UIObject.h"
#include "library/OvxLib.h"

namespace forms {

class FormDeclarations {
public:
    explicit FormDeclarations(host::Host& services) : hostServices(services), ovxLib(services) {}

    static constexpr std::string_view ovxLibrary = olva::ovxLibrary;

    host::Host& hostServices;  // the host's services: messages, boxes, files, the journal
    host::Library ovxLib;
    // True once the form's open has opened the library; false before that and after a failed
    // open. The form makes one attempt per opening.
    bool ovxLibOpen = false;

    // The library's operations. Call only while ovxLibOpen is true.
    olva::OvxLib& lib() const { return *ovxLib.as<olva::OvxLib>(); }

    // A handle on the object of the running form with that name or path; unbound when the form
    // has none.
    host::UIObject object(std::string_view nameOrPath) const {
        host::UIObject handle(hostServices);
        handle.attach(nameOrPath);
        return handle;
    }
};

}  // namespace forms
