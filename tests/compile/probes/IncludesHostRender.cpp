// The host's object tree is reachable; the drawing of forms is not.
#include "host/runtime/Object.h"
#include "host/render/FormRenderer.h"
