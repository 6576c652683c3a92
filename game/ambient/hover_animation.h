#pragma once
// A slow sway about the local vertical axis, between -_Angle and +_Angle
// degrees, driven by the scaled clock so it slows with slow motion and stops
// with the game paused. The local X and Z rotation is held at 0.
//
// A sway only ever seen in the world (world_look_only.h) is set by a cosmetic
// tween after the frame's behaviours ran (the same angle the frame would have
// set), which rests while the camera cannot see it. Any other is set in
// Update, always.
#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace pip {

class HoverAnimation : public eng::Behaviour {
public:
    float _Angle = 30.0f;  // amplitude, degrees
    float _Period = 1.5f;  // time divisor, seconds; 0 holds the object still
    float _Time = 0.0f;    // running time of the sway, not scene data

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The sway at the running time, on the object.
    void Apply();

private:
    eng::TweenHandle cosmetic_;
    bool cosmeticSway_ = false;
};

} // namespace pip
