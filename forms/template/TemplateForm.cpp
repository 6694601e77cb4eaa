// The template form ovx_Base.
// Top tabs linked to the side tabs of a stack of pages, and a row of picture push buttons with
// Ok as the default. Operating an item changes only the item pictures; a form built from the
// template puts its own answer into ovxOperate and its own set-up calls into setUpCalls.

#include "forms/glue/ItemForm.h"

namespace forms {

class TemplateForm final : public ItemForm {
public:
    explicit TemplateForm(host::Host& services)
        : ItemForm(services, {"#ovxTabs_01", "#ovxTabs_02", "#btnBox_01"}) {}

private:
    void setUpCalls() override {
        lib().ovxInit(object("#ovxTabs_01"), 1);
        lib().ovxInit(object("#ovxTabs_02"), 1);
        lib().ovxLinkAttach(object("#ovxTabs_01"), object("#ovxTabs_02"));
        lib().ovxInit(object("#btnBox_01"), 1);
        lib().ovxDefaultAttach(object("#ovx001"));
    }

    void installFormMethods(host::MethodTable& /*methods*/) override {}

    void ovxOperate(olva::OvxRecord& /*ovxData*/) override {}
};

}  // namespace forms

extern "C" host::FormProgram* olva_create_form_program(host::Host& host) { return new forms::TemplateForm(host); }
