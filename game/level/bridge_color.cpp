/*
 * Switches a bridge between its two colours by writing both flags together, so after either call
 * exactly one of them is true.
 */
#include "game/level/bridge_color.h"

#include "engine/data/registry.h"

namespace pip {

void BridgeColor::SetRed() {
    isRed = true;
    isBlue = false;
}

void BridgeColor::SetBlue() {
    isRed = false;
    isBlue = true;
}

ENG_REGISTER_COMPONENT(BridgeColor, 0) {
    type.Field("isRed", &BridgeColor::isRed)
        .Field("isBlue", &BridgeColor::isBlue)
        .Operation("SetRed", &BridgeColor::SetRed)
        .Operation("SetBlue", &BridgeColor::SetBlue);
}

} // namespace pip
