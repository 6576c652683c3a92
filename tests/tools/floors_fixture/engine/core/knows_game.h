#pragma once
// Reaches into the game: not allowed.
#include "engine/core/world.h"
#include "game/flow/ledger.h"
