#include "game/runner/swerve_input_system.h"

#include "engine/core/world.h"
#include "engine/data/registry.h"

namespace pip {

void SwerveInputSystem::Update() {
    const eng::InputState& in = world().input;
    // The down frame only samples: a finger landing far from where it last
    // lifted must not read as a swipe across the screen.
    if (in.pointerDown) {
        _lastFrameFingerPositionX = in.pointerPosition.x;
    } else if (in.pointerHeld) {
        _moveFactorX = in.pointerPosition.x - _lastFrameFingerPositionX;
        _lastFrameFingerPositionX = in.pointerPosition.x;
    } else if (in.pointerUp) {
        _moveFactorX = 0.0f;
    }
}

ENG_REGISTER_COMPONENT(SwerveInputSystem, 0) {
    type.Field("_lastFrameFingerPositionX", &SwerveInputSystem::_lastFrameFingerPositionX)
        .Field("_moveFactorX", &SwerveInputSystem::_moveFactorX);
}

} // namespace pip
