// The host's object tree is reachable; the drawing of forms is not.
#include "host/runtime/objects/Object.h"
#include "host/render/FormRenderer.h"
