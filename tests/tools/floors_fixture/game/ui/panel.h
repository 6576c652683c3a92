#pragma once
// The top floor may include every floor below, never the app.
#include "app/options.h"
#include "game/flow/ledger.h"
#include "game/level/track.h"
#include "game/runner/runner.h"
