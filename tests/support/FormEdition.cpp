// A form module built in two editions, as a form's module is built again after an edit: the
// form's open says which edition runs it.

#include "host/api/FormProgram.h"
#include "host/api/Host.h"

namespace {

class EditionProgram : public host::FormProgram {
public:
    explicit EditionProgram(host::Host& host) : host_(host) {}
    void install(host::MethodTable& methods) override {
        methods.onEvent("", "open", [this](host::Event& event) {
            if (!event.isPreFilter()) host_.message(OLVA_EDITION " edition");
        });
    }

private:
    host::Host& host_;
};

}  // namespace

extern "C" host::FormProgram* olva_create_form_program(host::Host& host) { return new EditionProgram(host); }
