#include "forms/glue/UtilityForm.h"

#include <string>

namespace forms {

void UtilityForm::install(host::MethodTable& methods) {
    methods.on<host::EventKind::open>("", [this](host::Event& eventInfo) { open(eventInfo); });
    methods.on<host::EventKind::close>("", [this](host::Event& eventInfo) { close(eventInfo); });
    installItemGlue(methods);
    installFormMethods(methods);
}

// The form's own opening, not the opening of one of its objects that the form sees first.
void UtilityForm::open(host::Event& eventInfo) {
    if (eventInfo.isPreFilter()) return;
    // A module that loads but is not olva_Lib counts as a failed open: calling it would fail.
    ovxLibOpen = ovxLib.open(ovxLibrary) && ovxLib.as<olva::OvxLib>() != nullptr;
    if (!ovxLibOpen) {
        if (ovxLib.isOpen()) ovxLib.close();
        hostServices.msgInfo("error opening ovxLib", "unable to open " + std::string(ovxLibrary));
        return;
    }
    setUpCalls();
}

// Closing the form closes its handle. A form may close itself from inside a library call
// (Cancel answered in ovxOperate); the host keeps the library loaded until that event has
// finished, so the call returns into live code.
void UtilityForm::close(host::Event& eventInfo) {
    if (eventInfo.isPreFilter()) return;
    if (ovxLibOpen) ovxLib.close();
    ovxLibOpen = false;
}

UtilityForm::~UtilityForm() {
    if (ovxLib.isOpen()) ovxLib.close();
}

}  // namespace forms
