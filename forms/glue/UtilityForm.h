#pragma once
// The program of a form that uses olva_Lib: the form-level declarations and the form's own
// open and close. A utility form (no items) derives from this directly; its objects call the
// library's utilities themselves.

#include "forms/glue/FormDeclarations.h"
#include "host/api/FormProgram.h"

namespace forms {

class UtilityForm : public host::FormProgram, protected FormDeclarations {
public:
    explicit UtilityForm(host::Host& services) : FormDeclarations(services) {}
    ~UtilityForm() override;

    void install(host::MethodTable& methods) final;

protected:
    // The calls a form makes once the library has opened, in the order the form needs them.
    virtual void setUpCalls() {}
    // The methods of the form's own objects and its further form-level methods.
    virtual void installFormMethods(host::MethodTable& methods) = 0;
    // The item forms add the pre-filters, the form's callbacks and the group glue here.
    virtual void installItemGlue(host::MethodTable& /*methods*/) {}

private:
    void open(host::Event& eventInfo);
    void close(host::Event& eventInfo);
};

}  // namespace forms
