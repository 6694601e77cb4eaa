// What a form's sources include: the glue, the library's operations and the host's interface.
#include "forms/glue/ItemForm.h"
#include "host/api/FormProgram.h"
#include "library/OvxLib.h"

host::EventKind probeKind() { return host::eventKindOf("mouseDown"); }
