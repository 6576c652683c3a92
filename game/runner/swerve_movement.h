#pragma once
// Optional mover on a child of the runner rig: gives the follower its running
// speed when the game starts, holds it still before the start and after a
// loss, ends the game when no floor lies under the runner (a ray per physics
// step) and turns the model toward the side of the swerve.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/data_types.h"
#include "engine/input/input.h"

namespace eng {
class Object;
class Rigidbody;
} // namespace eng

namespace pip {

class SwerveInputSystem;
class PathFollower;

class SwerveMovement : public eng::Behaviour {
public:
    static constexpr float kRayLift = 10.0f;
    static constexpr float kHeadingRight = 110.0f;
    static constexpr float kHeadingForward = 90.0f;
    static constexpr float kHeadingLeft = 70.0f;
    static constexpr float kMoveFactorBound = 0.5f;
    static constexpr float kTurnSeconds = 0.3f;

    eng::Handle<SwerveInputSystem> _swerveInputSystem; // found on the parent when created
    float forwardSpeed = 9.0f;
    eng::LayerMask floorLayer = 0;
    bool isGameStarted = false;
    // Only its phase is read; it keeps its value in frames without a touch.
    eng::Touch touch;

    // Kept for the scene; nothing depends on them.
    eng::Handle<eng::Rigidbody> _rb;
    float swerveSpeed = 0.0f;
    float maxSwerveAmount = 0.0f;
    eng::Handle<eng::Object> lookTargetLeft;
    eng::Handle<eng::Object> lookTargetRight;
    eng::Handle<eng::Object> lookTargetForward;
    float currentVelocity = 0.0f;
    float smoothRotationTime = 0.0f;
    glm::quat qTo{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat originalQuaterion{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 inputVector{0.0f};

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void GameStarted();
    bool IsPlayerDead();

private:
    eng::Handle<PathFollower> follower_; // the parent's, found on the first frame
};

} // namespace pip
