// The tab-stop lookup: the outermost registered object on an object's path decides.

#include "host/api/Text.h"
#include "library/items/ItemNames.h"

namespace olva {

bool uioHasTabStop(const Instance& lib, std::int16_t formKey, const host::UIObject& uio) {
    std::string key = formKeyText(formKey);
    for (const std::string& part : host::breakApart(uio.fullName(), ".")) {
        key += '.';
        key += part;
        if (const bool* registered = lib.ovxTabStop.find(key)) return *registered;
    }
    return true;
}

bool hasOvxTabStop(const Instance& lib, const OvxEvent& ovxInfo) {
    return uioHasTabStop(lib, formKeyOf(lib, ovxInfo), ovxInfo.target);
}

}  // namespace olva
