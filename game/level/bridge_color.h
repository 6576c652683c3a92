#pragma once
// Which colour a bridge has, read by the bridge-button contact rules.
#include "engine/core/component.h"

namespace pip {

class BridgeColor : public eng::Behaviour {
public:
    bool isRed = false;
    bool isBlue = true;

    void SetRed();
    void SetBlue();
};

} // namespace pip
