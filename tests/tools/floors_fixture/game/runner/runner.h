#pragma once
// Same floor, after the level: may include it and the floor below.
#include "game/flow/ledger.h"
#include "game/level/track.h"
