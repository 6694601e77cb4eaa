// The host's interface is reachable; the desk is not.
#include "host/api/Host.h"
#include "host/desk/DeskServer.h"
