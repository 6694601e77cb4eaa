// A form reaches the library through its operations alone, not through its items.
#include "library/OvxLib.h"
#include "library/items/Instance.h"
