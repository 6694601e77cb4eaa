#pragma once
// The program of a form with groups of items: everything a utility form has, plus the
// pre-filters that hand mouse enter and exit and physical keys to the library, the callbacks
// the library calls (ovxOperate, ovxRightClick), setDefault and resetDefault for the form's
// objects, and the group glue on every group box.

#include <string>
#include <vector>

#include "forms/glue/GroupGlue.h"
#include "forms/glue/UtilityForm.h"
#include "host/api/UIObject.h"
#include "library/OvxLib.h"

namespace forms {

class ItemForm : public UtilityForm {
public:
    // groupBoxes: the names of the form's group boxes, each of which gets the group glue.
    ItemForm(host::Host& services, std::vector<std::string> groupBoxes)
        : UtilityForm(services), groupBoxes_(std::move(groupBoxes)), groupGlue_(*this) {}

protected:
    // The form's answer to an operated item. The glue has already written the journal line.
    virtual void ovxOperate(olva::OvxRecord& ovxData) = 0;

    // Show and hide the form's default push button; objects of the form call these.
    void setDefault();
    void resetDefault();

private:
    void installItemGlue(host::MethodTable& methods) final;
    void installPreFilters(host::MethodTable& methods);
    void installCallbacks(host::MethodTable& methods);

    void ovxRightClick(const host::UIObject& ovxUio);

    std::vector<std::string> groupBoxes_;
    GroupGlue groupGlue_;
    std::string journalLine_;  // the last operate line, its room kept for the next
};

}  // namespace forms
