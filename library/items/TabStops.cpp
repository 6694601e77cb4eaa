// The tab-stop lookup: the outermost registered object on an object's path decides. A
// record keeps the answer until the registry changes.

#include "library/items/ItemNames.h"

namespace olva {

namespace {

bool registeredTabStop(const Instance& lib, const std::string& formKeyText, std::string_view fullName) {
    const host::DynArray<bool>* registered = lib.ovxTabStop.entriesOf(formKeyText);
    if (registered == nullptr) return true;
    // The paths from the page down to the object: "#Page2", "#Page2.#Box3", ...
    for (std::size_t end = fullName.find('.');; end = fullName.find('.', end + 1)) {
        if (const bool* tabStop = registered->find(fullName.substr(0, end))) return *tabStop;
        if (end == std::string_view::npos) return true;
    }
}

}  // namespace

bool hasTabStop(Instance& lib, ObjectRecord& record) {
    const std::uint64_t version = lib.ovxTabStop.version();
    if (record.tabStopVersion != version) {
        record.tabStop = registeredTabStop(lib, record.form.keyText, record.fullName);
        record.tabStopVersion = version;
    }
    return record.tabStop;
}

bool uioHasTabStop(Instance& lib, std::int16_t formKey, const host::UIObject& uio) {
    ObjectRecord* record = recordOf(lib, lib.records.form(formKey), uio);
    if (record == nullptr) return registeredTabStop(lib, formKeyText(formKey), "");
    return hasTabStop(lib, *record);
}

bool hasOvxTabStop(Instance& lib, const OvxEvent& ovxInfo) {
    return uioHasTabStop(lib, formKeyOf(lib, ovxInfo), ovxInfo.target);
}

}  // namespace olva
