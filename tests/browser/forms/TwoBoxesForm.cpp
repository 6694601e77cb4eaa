// A form for the desk's tests that raises two information boxes back to back: a click on its
// one box shows the first, and the second as soon as the first is answered.

#include "host/api/FormProgram.h"
#include "host/api/Host.h"

namespace {

class TwoBoxesForm : public host::FormProgram {
public:
    explicit TwoBoxesForm(host::Host& host) : host_(host) {}
    void install(host::MethodTable& methods) override {
        methods.onEvent("ask", "mouseClick", [this](host::Event&) {
            host_.msgInfo("First", "The first box");
            host_.msgInfo("Second", "The second box");
            host_.message("both boxes answered");
        });
    }

private:
    host::Host& host_;
};

}  // namespace

extern "C" host::FormProgram* olva_create_form_program(host::Host& host) { return new TwoBoxesForm(host); }
