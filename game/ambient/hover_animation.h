#pragma once
// A slow sway about the local vertical axis, between -_Angle and +_Angle
// degrees, driven by the scaled clock so it slows with slow motion and stops
// with the game paused. The local X and Z rotation is held at 0.
#include "engine/core/component.h"

namespace pip {

class HoverAnimation : public eng::Behaviour {
public:
    float _Angle = 30.0f;  // amplitude, degrees
    float _Period = 1.5f;  // time divisor, seconds; 0 holds the object still
    float _Time = 0.0f;    // running time of the sway, not scene data

    void Update() override;
};

} // namespace pip
