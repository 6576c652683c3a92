#pragma once
// Fades or locks a whole panel at once: its alpha multiplies every graphic
// below it, and it can switch the panel's buttons or hits off.
#include "engine/core/component.h"

namespace eng {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;   // off: buttons below do not react
    bool blocksRaycasts = true; // off: graphics below are not hit (taps go through)
};

} // namespace eng
