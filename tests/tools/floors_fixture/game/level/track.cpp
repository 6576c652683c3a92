// Includes a folder that comes after it on its floor: not allowed.
#include "game/runner/runner.h"
