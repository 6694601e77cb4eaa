/*
 * Connects a form to the library in both directions. Mouse enter, mouse exit and key events go in
 * through form-level handlers, while the custom methods registered here bring calls back to the
 * form's own virtual or private methods. Registration runs before the library is opened, so each
 * path into the library tests ovxLibOpen when it is used.
 */
#include "forms/glue/ItemForm.h"

#include <functional>

#include "forms/glue/OperateJournal.h"

namespace forms {

void ItemForm::installItemGlue(host::MethodTable& methods) {
    installPreFilters(methods);
    installCallbacks(methods);
    for (const auto& groupBox : groupBoxes_) groupGlue_.install(methods, groupBox);
}

// The library acts on enter and exit only while one of the form's items is pressed; it never
// asks for the default to be skipped here, so its answer is not used.
void ItemForm::installPreFilters(host::MethodTable& methods) {
    // The lambdas keep a bare this, so the form must outlive the method table's use of them.
    const auto passInOut = [this](host::MouseEvent& eventInfo) {
        if (!eventInfo.isPreFilter() || !ovxLibOpen) return;
        lib().isInOut4olva(eventInfo);
    };
    methods.on<host::EventKind::mouseEnter>("", passInOut);
    methods.on<host::EventKind::mouseExit>("", passInOut);
    methods.on<host::EventKind::keyPhysical>("", [this](host::KeyEvent& eventInfo) {
        if (!eventInfo.isPreFilter() || !ovxLibOpen) return;
        // A true answer means the library has used the key, so the host's own handling is
        // suppressed.
        if (lib().anyKey(eventInfo)) eventInfo.disableDefault();
    });
}

void ItemForm::installCallbacks(host::MethodTable& methods) {
    methods.onCustom("", "ovxOperate", [this](host::Arguments& arguments) {
        auto& ovxData = host::argument<olva::OvxRecord>(arguments, 0);
        // Journalled before ovxOperate runs, because the form may change the record or close
        // itself there.
        if (hostServices.journalWanted()) {
            writeOperateJournalLine(ovxData, journalLine_);
            hostServices.journal(journalLine_);
        }
        ovxOperate(ovxData);
    });
    methods.onCustom("", "ovxRightClick", [this](host::Arguments& arguments) {
        ovxRightClick(host::argument<host::UIObject>(arguments, 0));
    });
    methods.onCustom("", "setDefault", [this](host::Arguments&) { setDefault(); });
    methods.onCustom("", "resetDefault", [this](host::Arguments&) { resetDefault(); });
}

void ItemForm::ovxRightClick(const host::UIObject& ovxUio) {
    hostServices.message("mouseRightClick on " + ovxUio.name());
}

void ItemForm::setDefault() {
    // Without an open library, lib() would dereference a null pointer.
    if (ovxLibOpen) lib().ovxDefaultOn();
}

void ItemForm::resetDefault() {
    if (ovxLibOpen) lib().ovxDefaultOff();
}

}  // namespace forms
