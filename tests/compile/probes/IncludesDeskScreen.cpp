// The page's state is reachable; the desk's screen is not.
#include "host/desk/protocol/PageState.h"
#include "host/desk/screen/DeskScreen.h"
