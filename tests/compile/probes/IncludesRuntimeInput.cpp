// The object tree is reachable; dispatch and field editing are not.
#include "host/runtime/objects/Object.h"
#include "host/runtime/input/Dispatcher.h"
