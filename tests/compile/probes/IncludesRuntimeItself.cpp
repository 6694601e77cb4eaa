// The object tree is reachable; the runtime above it is not.
#include "host/runtime/objects/Object.h"
#include "host/runtime/Runtime.h"
