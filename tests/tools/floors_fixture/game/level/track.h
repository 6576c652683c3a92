#pragma once
// Same floor as the runner, before it.
#include "game/flow/ledger.h"
