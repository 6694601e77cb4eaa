// The host's interface is reachable; the page's state is not.
#include "host/api/Text.h"
#include "host/desk/protocol/PageState.h"
