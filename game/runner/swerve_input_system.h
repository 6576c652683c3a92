#pragma once
// Turns the primary pointer's sideways movement into the move factor: how far
// it moved since the previous frame while held, 0 after a release. The
// movement is measured in the interface's reference pixels (a screen 1080
// wide), so a drag across the same share of the screen moves the runner the
// same on every window and phone; frame time does not scale it.
#include "engine/core/component.h"

namespace pip {

class SwerveInputSystem : public eng::Behaviour {
public:
    // The interface's reference width: a screen this wide measures in its own pixels.
    static constexpr float kReferenceWidth = 1080.0f;

    // Pointer X as sampled in the last frame it went down or was held, in
    // reference pixels.
    float _lastFrameFingerPositionX = 0.0f;
    // Positive to the right of the screen.
    float _moveFactorX = 0.0f;

    float MoveFactorX() const { return _moveFactorX; }

    // Reference pixels per window pixel for a window `screenWidth` pixels wide.
    static float ReferenceScale(int screenWidth);

    void Update() override;
};

} // namespace pip
