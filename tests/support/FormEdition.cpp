// A form module built in two editions, as a form's module is built again after an edit: the
// form's open says which edition runs it.

#include "host/api/FormProgram.h"
#include "host/api/Host.h"

#ifdef OLVA_EDITION_PINNED
namespace edition {
// A static of an inline function of external linkage is a unique symbol: the module it is in
// is never unloaded.
inline int& openings() {
    static int count = 0;
    return count;
}
}  // namespace edition
#endif

namespace {

class EditionProgram : public host::FormProgram {
public:
    explicit EditionProgram(host::Host& host) : host_(host) {}
    void install(host::MethodTable& methods) override {
        methods.onEvent("", "open", [this](host::Event& event) {
#ifdef OLVA_EDITION_PINNED
            ++edition::openings();
#endif
            if (!event.isPreFilter()) host_.message(OLVA_EDITION " edition");
        });
    }

private:
    host::Host& host_;
};

}  // namespace

extern "C" host::FormProgram* olva_create_form_program(host::Host& host) { return new EditionProgram(host); }
