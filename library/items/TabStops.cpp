// The tab-stop lookup: the outermost registered object on an object's path decides.

#include "library/items/ItemNames.h"

namespace olva {

bool uioHasTabStop(const Instance& lib, std::int16_t formKey, const host::UIObject& uio) {
    const host::DynArray<bool>* registered = lib.ovxTabStop.entriesOf(formKeyText(formKey));
    if (registered == nullptr) return true;
    // The paths from the page down to the object: "#Page2", "#Page2.#Box3", ...
    const std::string fullName = uio.fullName();
    const std::string_view path = fullName;
    for (std::size_t end = path.find('.');; end = path.find('.', end + 1)) {
        if (const bool* tabStop = registered->find(path.substr(0, end))) return *tabStop;
        if (end == std::string_view::npos) return true;
    }
}

bool hasOvxTabStop(const Instance& lib, const OvxEvent& ovxInfo) {
    return uioHasTabStop(lib, formKeyOf(lib, ovxInfo), ovxInfo.target);
}

}  // namespace olva
