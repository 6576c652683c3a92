// Calls the interface from the bottom floor: not allowed.
#include "game/flow/ledger.h"
#  include "game/ui/panel.h"
