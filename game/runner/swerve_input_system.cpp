#include "game/runner/swerve_input_system.h"

#include "engine/core/world.h"
#include "engine/data/registry.h"

namespace pip {

float SwerveInputSystem::ReferenceScale(int screenWidth) {
    return screenWidth > 0 ? kReferenceWidth / static_cast<float>(screenWidth) : 1.0f;
}

void SwerveInputSystem::Update() {
    const eng::InputState& in = world().input;
    const float x = in.pointerPosition.x * ReferenceScale(in.screenSize.x);
    // The down frame only samples: a finger landing far from where it last
    // lifted must not read as a swipe across the screen.
    if (in.pointerDown) {
        _lastFrameFingerPositionX = x;
    } else if (in.pointerHeld) {
        _moveFactorX = x - _lastFrameFingerPositionX;
        _lastFrameFingerPositionX = x;
    } else if (in.pointerUp) {
        _moveFactorX = 0.0f;
    }
}

ENG_REGISTER_COMPONENT(SwerveInputSystem, 0) {
    type.Field("_lastFrameFingerPositionX", &SwerveInputSystem::_lastFrameFingerPositionX)
        .Field("_moveFactorX", &SwerveInputSystem::_moveFactorX);
}

} // namespace pip
