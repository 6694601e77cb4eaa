// A text's layout is reachable; the object tree that keeps layouts is not.
#include "host/runtime/text/TextLayout.h"
#include "host/runtime/objects/Object.h"
