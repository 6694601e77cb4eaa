// The host's interface is reachable; the host's object tree behind it is not.
#include "host/api/Host.h"
#include "host/runtime/objects/Object.h"
