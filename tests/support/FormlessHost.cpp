#include "support/FormlessHost.h"

namespace olva::test {

// With no form, every handle the host gives is unbound.
host::UIObject FormlessHost::self() { return host::UIObject(*this); }
host::UIObject FormlessHost::subject() { return host::UIObject(*this); }
host::Form FormlessHost::currentForm() { return host::Form(*this); }

}  // namespace olva::test
