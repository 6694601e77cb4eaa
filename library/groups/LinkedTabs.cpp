// Linked tab groups: every main tab owns its own setting of the sub-group. Operating a main
// tab remembers the sub-tab that was on for the main tab being left and switches on the one
// remembered for the main tab entered (its first sub-tab when it has no memory yet).
//
// A link joins the records of the two groups; it keeps the groups' full names in lower case,
// as its table shows them.

#include "library/groups/LinkedTabs.h"

#include "host/api/Text.h"
#include "library/items/ItemNames.h"
#include "library/items/Painting.h"

namespace olva {

namespace {

constexpr const char* linkErrorTitle = "ovxLinkAttach: error";
constexpr const char* closedLink = "attempt to create a closed link";
constexpr const char* currentActiveMissing = "initiateExternal: ovxInfo.currentActive not assigned";

// The record of the first object in the group; the nameless record when there is none.
ObjectRecord& firstChildOf(Instance& lib, FormRecord& form, ObjectRecord& group) {
    const std::string first = attachRecord(lib, group) ? group.handle.first() : std::string();
    return recordNamed(lib, form, first);
}

// What the context's currentActive names, while it is set.
ObjectRecord* activeBefore(Instance& lib, FormRecord& form, const OvxEvent& ovxInfo) {
    if (!ovxInfo.currentActive) return nullptr;
    if (ovxInfo.activeBefore != nullptr) return ovxInfo.activeBefore;
    return &recordNamed(lib, form, *ovxInfo.currentActive);
}

}  // namespace

bool ovxLinkAttach(Instance& lib, const host::UIObject& mainContainer, const host::UIObject& subContainer) {
    if (!lib.olvaInitOkay) return false;
    if (!mainContainer.isAttached() || !subContainer.isAttached()) return false;
    FormRecord& form = callingForm(lib);
    ObjectRecord& mainGroup = *recordOf(lib, form, mainContainer);
    ObjectRecord& subGroup = *recordOf(lib, form, subContainer);
    std::string mainName = host::lower(mainGroup.fullName);
    std::string subName = host::lower(subGroup.fullName);
    // A pair linked both ways would switch each other for ever; a group linked to itself is
    // the shortest such ring.
    if (&mainGroup == &subGroup || (subGroup.linkDown != nullptr && subGroup.linkDownName == mainName)) {
        lib.host.msgInfo(linkErrorTitle, closedLink);
        return false;
    }
    if (ObjectRecord* earlierSub = mainGroup.linkDown) earlierSub->linkUp = nullptr;
    mainGroup.linkDown = &subGroup;
    mainGroup.linkDownKeyPath = mainName;
    subGroup.linkUp = &mainGroup;
    subGroup.linkUpKeyPath = subName;
    mainGroup.linkDownName = std::move(subName);
    subGroup.linkUpName = std::move(mainName);
    return true;
}

LinkedItem getLinkedUioName(Instance& lib, OvxEvent& ovxInfo) {
    if (!ovxInfo.fullContainerName || ovxInfo.group == nullptr) return {};
    // A group that is the main group of one link and the sub-group of another counts as main.
    if (ovxInfo.group->linkDown != nullptr) return {setSubTab(lib, ovxInfo), LinkDirection::down};
    if (ovxInfo.group->linkUp != nullptr) return {setTopTab(lib, ovxInfo), LinkDirection::up};
    return {};
}

const ObjectRecord* setSubTab(Instance& lib, OvxEvent& ovxInfo) {
    ObjectRecord* subGroup = ovxInfo.group != nullptr ? ovxInfo.group->linkDown : nullptr;
    if (subGroup == nullptr) return nullptr;
    FormRecord& form = formOfEvent(lib, ovxInfo);
    ObjectRecord* operated = targetOf(lib, ovxInfo);
    if (operated == nullptr) operated = &recordNamed(lib, form, "");
    if (!ovxInfo.currentActive) lib.host.message(currentActiveMissing);
    ObjectRecord* before = activeBefore(lib, form, ovxInfo);
    // Operating the main tab that is already active leaves the sub-group as it stands: the
    // sub-tab that is on stays on and no other is drawn on.
    const bool reoperated = before == operated;
    ObjectRecord* subActive = subGroup->active;
    if (subActive != nullptr && !reoperated) batch(lib, *subActive, ovxNoFocus + ovxOff);
    if (operated->linkMemory == nullptr) operated->linkMemory = &firstChildOf(lib, form, *subGroup);
    if (!reoperated && !operated->linkMemory->name.empty()) batch(lib, *operated->linkMemory, ovxNoFocus + ovxOn);
    if (subActive == nullptr) {
        // The entry is made under the sub-group's key as the link spells it.
        setActive(*subGroup, firstChildOf(lib, form, *subGroup), ovxInfo.group->linkDownName);
        subActive = subGroup->active;
    }
    // The main tab being left remembers its sub-tab (for the re-operated tab, that is the
    // operated tab's own memory, which is then what it switches on).
    if (before != nullptr) before->linkMemory = subActive;
    ObjectRecord& switchedOn = *operated->linkMemory;
    subGroup->active = &switchedOn;
    return &switchedOn;
}

const ObjectRecord* setTopTab(Instance& lib, OvxEvent& ovxInfo) {
    ObjectRecord* mainGroup = ovxInfo.group != nullptr ? ovxInfo.group->linkUp : nullptr;
    if (mainGroup == nullptr) return nullptr;
    if (const ObjectRecord* mainActive = mainGroup->active) return mainActive;
    return &firstChildOf(lib, formOfEvent(lib, ovxInfo), *mainGroup);
}

}  // namespace olva
