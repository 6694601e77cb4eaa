// The object tree is reachable; table binding is not.
#include "host/runtime/objects/Object.h"
#include "host/runtime/data/TableBinding.h"
