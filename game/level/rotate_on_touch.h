#pragma once
// Tips its parent over when a follower domino touches it; each unit of `id`
// shortens the fall, so a row of them topples faster and faster.
#include "engine/core/component.h"

namespace pip {

class RotateOnTouch : public eng::Behaviour {
public:
    static constexpr float kSpeedUpPerId = 0.128f;

    float duration = 0.75f;
    int id = 0;

    void OnTriggerEnter(eng::Collider& other) override;
    // The tipping time for this `id`; zero or below completes the fall at once.
    float FallDuration() const;
};

} // namespace pip
