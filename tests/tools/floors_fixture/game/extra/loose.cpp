// A folder without a floor: not allowed.
#include "game/flow/ledger.h"
