#pragma once
// Slow motion for the game-over fall: drops the time scale at once and lets it
// climb back to 1 in real time, frame by frame.
//
// Only its own effect is recovered: a time scale that someone else lowered
// (the settings panel's pause, the pause while the window is in the
// background) is left alone, and a pause that falls in the middle of the
// recovery holds it where it is until the pause ends.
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

    bool recovering() const { return recovering_; }

private:
    // From the effect until the scale is back at 1; the fixed step was
    // lowered with the scale and tracks it until then.
    bool recovering_ = false;
    // The scale this recovery last wrote: a 0 it did not write is a pause.
    float lastScale_ = 1.0f;
};

} // namespace pip
