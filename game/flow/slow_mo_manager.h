#pragma once
// Slow motion for the game-over fall: drops the time scale at once and lets it
// climb back to 1 in real time, frame by frame, whoever lowered it.
#include "engine/core/component.h"

namespace pip {

class SlowMoManager : public eng::Behaviour {
public:
    // The physics step the game runs at when time is not slowed.
    static constexpr float kNormalFixedStep = 0.02f;

    float timeScale = 0.05f;
    float effectTime = 2.0f;

    void Update() override;
    void DoSlowMotionEffect();

private:
    // Set by the effect: the fixed step was lowered with the time scale and
    // tracks it until the scale is back at 1.
    bool fixedStepFollows_ = false;
};

} // namespace pip
