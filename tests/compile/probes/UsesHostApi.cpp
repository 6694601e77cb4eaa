// What the library's sources include: the library's own headers and the host's interface.
#include "host/api/Host.h"
#include "library/OlvaLibrary.h"

host::EventKind probeKind() { return host::eventKindOf("mouseDown"); }
