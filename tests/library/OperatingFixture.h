#pragma once
// A template-like form with its image table, on which items are operated as the event logic
// operates them on a release inside: the group's earlier active item goes into the event's
// context, the item becomes its group's active item and the pressed item, and the form is
// notified with a fresh batch, to which the link work adds.

#include <string>

#include "ImageTables.h"
#include "LibraryFixture.h"
#include "TestForms.h"
#include "library/groups/Notification.h"
#include "library/items/ItemNames.h"
#include "library/items/Lifecycle.h"
#include "library/items/Painting.h"

namespace olva::test {

struct Operation {
    bool pressed = true;  // the form's pressed entry names the item
    bool withMode = true;
    bool withGroup = true;
    bool withCurrentActive = true;
    std::string ownerName{};  // the object whose method operates; the form when empty
};

class OperatingFixture : public LibraryFixture {
protected:
    OperatingFixture() {
        writeImageTable(imageTableFile(), rowsForItems({1, 2, 3, 4, 5, 99, 501, 502, 503}));
        openLibrary(*lib);
        form = &openForm("Operating", templateLikeObjects());
    }

    void operate(const std::string& itemName, const Operation& operation = {}) {
        inForm(
            *form,
            [&] {
                host::UIObject item(*runtime);
                ASSERT_TRUE(item.attach(itemName)) << itemName;
                OvxEvent ovxInfo;
                ovxInfo.target = item;
                ovxInfo.form = callingFormKey(*lib);
                fillGroupContext(*lib, ovxInfo);
                if (operation.withMode) ovxInfo.mode = modeOfName(*lib, itemName);
                emptyBatch(*lib);
                if (operation.pressed) tables().ovxPressed.set(formKeyText(*ovxInfo.form), item);
                tables().activeItm.set(*ovxInfo.fullContainerName, item.name());
                if (!operation.withGroup) ovxInfo.fullContainerName.reset();
                if (!operation.withCurrentActive) ovxInfo.currentActive.reset();
                initiateExternal(*lib, ovxInfo);
                tables().ovxPressed.removeItem(formKeyText(*ovxInfo.form));
            },
            operation.ownerName);
    }

    void setActive(const std::string& groupPath, const std::string& item) { tables().activeItm.set("9100." + groupPath, item); }
    std::string active(const std::string& groupPath) const {
        const std::string* entry = tables().activeItm.find("9100." + groupPath);
        return entry ? *entry : "-";
    }

    host::FormInstance* form = nullptr;
};

}  // namespace olva::test
