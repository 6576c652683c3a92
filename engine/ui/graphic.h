#pragma once
// What images and texts share: a colour with alpha and whether the pointer
// can hit them. Only active, enabled graphics are drawn and hit.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    // Off: drawn, but taps go through to whatever lies behind.
    bool raycastTarget = true;
};

} // namespace eng
