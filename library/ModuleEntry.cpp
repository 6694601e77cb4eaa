// The entry the host looks up when it loads olva_Lib by name.

#include "host/api/Library.h"
#include "library/OlvaLibrary.h"

extern "C" host::ModuleInstance* olva_create_module(host::Host& host) { return new olva::OlvaLibrary(host); }
