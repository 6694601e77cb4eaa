// The object tree is reachable; the form loader is not.
#include "host/runtime/objects/Object.h"
#include "host/runtime/modules/FormLoader.h"
