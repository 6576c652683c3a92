#pragma once
// Turns the primary pointer's sideways movement into the move factor: the raw
// number of screen pixels it moved since the previous frame while held, 0
// after a release. Neither frame time nor screen size scales it.
#include "engine/core/component.h"

namespace pip {

class SwerveInputSystem : public eng::Behaviour {
public:
    // Pointer X as sampled in the last frame it went down or was held.
    float _lastFrameFingerPositionX = 0.0f;
    // Positive to the right of the screen.
    float _moveFactorX = 0.0f;

    float MoveFactorX() const { return _moveFactorX; }

    void Update() override;
};

} // namespace pip
