// The page's state is reachable; the recording of a session is not.
#include "host/desk/protocol/PageState.h"
#include "host/desk/recording/SessionRecorder.h"
