// Linked tab groups: every main tab owns its own setting of the sub-group. Operating a main
// tab remembers the sub-tab that was on for the main tab being left and switches on the one
// remembered for the main tab entered (its first sub-tab when it has no memory yet).
//
// The link tables hold lower-cased group keys and names; the active-item table is keyed by
// the names as the host spells them. Both meet because every table ignores letter case.

#include "library/groups/LinkedTabs.h"

#include "host/api/Text.h"
#include "library/items/ItemNames.h"
#include "library/items/Painting.h"

namespace olva {

namespace {

constexpr const char* linkErrorTitle = "ovxLinkAttach: error";
constexpr const char* closedLink = "attempt to create a closed link";
constexpr const char* currentActiveMissing = "initiateExternal: ovxInfo.currentActive not assigned";

// The name of the first object in the group named by path; empty when there is none.
std::string firstChildName(Instance& lib, const std::string& groupPath) {
    host::UIObject group(lib.host);
    if (!group.attach(groupPath)) return {};
    return group.first();
}

std::string formKeyDot(Instance& lib, const OvxEvent& ovxInfo) { return formKeyText(formKeyOf(lib, ovxInfo)) + "."; }

}  // namespace

bool ovxLinkAttach(Instance& lib, const host::UIObject& mainContainer, const host::UIObject& subContainer) {
    if (!lib.olvaInitOkay) return false;
    if (!mainContainer.isAttached() || !subContainer.isAttached()) return false;
    const std::int16_t formKey = callingFormKey(lib);
    const std::string mainName = host::lower(mainContainer.fullName());
    const std::string subName = host::lower(subContainer.fullName());
    const std::string mainKey = groupKey(formKey, mainName);
    const std::string subKey = groupKey(formKey, subName);

    // A pair linked both ways would switch each other for ever; a group linked to itself is
    // the shortest such ring.
    const std::string* subLinksDownTo = lib.linkDown.find(subKey);
    if (mainKey == subKey || (subLinksDownTo && *subLinksDownTo == mainName)) {
        lib.host.msgInfo(linkErrorTitle, closedLink);
        return false;
    }
    if (const std::string* earlierSub = lib.linkDown.find(mainKey))
        lib.linkUp.removeItem(formKeyText(formKey) + "." + *earlierSub);
    lib.linkDown.set(mainKey, subName);
    lib.linkUp.set(subKey, mainName);
    return true;
}

LinkedItem getLinkedUioName(Instance& lib, OvxEvent& ovxInfo) {
    if (!ovxInfo.fullContainerName) return {};
    // A group that is the main group of one link and the sub-group of another counts as main.
    if (lib.linkDown.contains(*ovxInfo.fullContainerName)) return {setSubTab(lib, ovxInfo), LinkDirection::down};
    if (lib.linkUp.contains(*ovxInfo.fullContainerName)) return {setTopTab(lib, ovxInfo), LinkDirection::up};
    return {};
}

std::string setSubTab(Instance& lib, OvxEvent& ovxInfo) {
    const std::string* storedSub = lib.linkDown.find(ovxInfo.fullContainerName.value_or(""));
    if (!storedSub) return {};
    const std::string subGroupPath = *storedSub;
    const std::string keyStart = formKeyDot(lib, ovxInfo);
    const std::string subKey = keyStart + subGroupPath;
    const std::string operatedTab = ovxInfo.target.name();
    const std::string newKey = keyStart + operatedTab;

    if (!ovxInfo.currentActive) lib.host.message(currentActiveMissing);
    // Operating the main tab that is already active leaves the sub-group as it stands: the
    // sub-tab that is on stays on and no other is drawn on.
    const bool reoperated = ovxInfo.currentActive && host::equalsNoCase(*ovxInfo.currentActive, operatedTab);

    // Entries of the tables are looked up once and then reached through these pointers, which
    // stay good while entries are only added: nothing below removes one or re-enters the library.
    std::string* subActive = lib.activeItm.find(subKey);
    if (subActive && !reoperated) batch(lib, *subActive, ovxNoFocus + ovxOff);
    std::string* remembered = lib.linkData.find(newKey);
    if (!remembered) {
        lib.linkData.set(newKey, firstChildName(lib, subGroupPath));
        remembered = lib.linkData.find(newKey);
    }
    if (!reoperated && !remembered->empty()) batch(lib, *remembered, ovxNoFocus + ovxOn);

    if (!subActive) {
        lib.activeItm.set(subKey, firstChildName(lib, subGroupPath));
        subActive = lib.activeItm.find(subKey);
    }
    // The main tab being left remembers its sub-tab (for the re-operated tab, that is newKey's own entry).
    if (ovxInfo.currentActive) lib.linkData.set(keyStart + *ovxInfo.currentActive, *subActive);

    const std::string switchedOn = *remembered;
    *subActive = switchedOn;
    return switchedOn;
}

std::string setTopTab(Instance& lib, OvxEvent& ovxInfo) {
    const std::string* storedMain = lib.linkUp.find(ovxInfo.fullContainerName.value_or(""));
    if (!storedMain) return {};
    const std::string mainGroupPath = *storedMain;
    if (const std::string* mainActive = lib.activeItm.find(formKeyDot(lib, ovxInfo) + mainGroupPath)) {
        // The name as the host spells it.
        host::UIObject item(lib.host);
        return item.attach(*mainActive) ? item.name() : *mainActive;
    }
    return firstChildName(lib, mainGroupPath);
}

}  // namespace olva
