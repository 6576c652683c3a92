/*
 * Gates the follower's speed by the state of the game and turns the player's model toward the
 * swerve. GameStarted sets the follower going; FixedUpdate then looks for floor below in each step
 * and, once the game is over, holds the speed at zero unless it was won. Update only turns the
 * model, from the move factor read off the parent's input component. The parent rig must therefore
 * carry both the follower and the input system.
 */
#include "game/runner/swerve_movement.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_ops.h"
#include "game/flow/game_controller.h"
#include "game/runner/path_follower.h"
#include "game/runner/swerve_input_system.h"

namespace pip {

namespace {

// Only the direct parent is searched. Without one, or without a follower on it, the result is null
// and the speed changes below are skipped.
PathFollower* ParentFollower(const eng::Object& o) {
    eng::Object* parent = o.parent();
    return parent ? parent->GetComponent<PathFollower>() : nullptr;
}

} // namespace

void SwerveMovement::Awake() {
    if (eng::Object* parent = object().parent()) _swerveInputSystem = parent->GetComponent<SwerveInputSystem>();
}

void SwerveMovement::Start() {
    follower_ = ParentFollower(object());
    if (GameController* gc = GameController::Instance.Get()) {
        eng::Handle<SwerveMovement> self(this);
        gc->onGameStarted.Subscribe([self] {
            if (SwerveMovement* m = self.Get()) m->GameStarted();
        });
    }
}

// Sets the flag and the speed together: with the flag unset, FixedUpdate would zero the speed
// again in its next step.
void SwerveMovement::GameStarted() {
    isGameStarted = true;
    if (PathFollower* pf = follower_.Get()) pf->speed = forwardSpeed;
}

// Before the start and after a loss the speed is pinned at zero; during play only the floor is
// checked. The step that detects the fall returns early, so the speed drops to zero from the
// following step on.
void SwerveMovement::FixedUpdate() {
    GameController* gc = GameController::Instance.Get();
    const bool over = gc && gc->isGameOver;
    if (isGameStarted && !over) {
        if (IsPlayerDead() && gc) gc->isGameOver = true;
        return;
    }
    // Held in every step, so a speed set elsewhere after a loss does not
    // carry the body on; a won level keeps its run-out.
    if (gc && gc->isGameWon) return;
    if (PathFollower* pf = follower_.Get()) pf->speed = 0.0f;
}

// More than a question: a miss also sets the game-over flag. The ray has no length limit, so a
// player high above the floor still counts as alive and only one with no floor beneath is lost.
bool SwerveMovement::IsPlayerDead() {
    // The lift is along world Y while the ray follows the object's own down. Starting higher lets
    // a body that has sunk slightly into the floor still hit it from above.
    const glm::vec3 origin = transform().position() + glm::vec3(0.0f, kRayLift, 0.0f);
    const glm::vec3 down = -transform().up();
    if (eng::Physics::Raycast(world(), origin, down, INFINITY, floorLayer)) return false;
    if (GameController* gc = GameController::Instance.Get()) gc->isGameOver = true;
    return true;
}

void SwerveMovement::Update() {
    // The last touch is kept when the list is empty, so an Ended or Canceled phase goes on
    // counting as lifted until a new touch replaces it.
    if (!world().input.touches.empty()) touch = world().input.touches.front();
    eng::Object* model = object().GetChild(0);
    const SwerveInputSystem* input = _swerveInputSystem.Get();
    if (!model || !input) return;
    const float move = input->MoveFactorX();
    // Both comparisons are strict, so a factor exactly at the bound keeps the model facing
    // forward.
    float heading = kHeadingForward;
    if (move > kMoveFactorBound) heading = kHeadingRight;
    else if (move < -kMoveFactorBound) heading = kHeadingLeft;
    // A fresh pair every frame: each starts from wherever the earlier ones
    // have brought the model, and the later one is applied last.
    eng::TweenLocalRotate(*model, {0.0f, heading, 0.0f}, kTurnSeconds, eng::RotateMode::Fast);
    // A lift wins over the swerve: with a large factor and an Ended touch, the turn is started
    // first and the forward tween after it. The zero test does the same for a pointer that reports
    // no touches.
    const bool lifted = touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled;
    if (lifted || move == 0.0f)
        eng::TweenLocalRotate(*model, {0.0f, kHeadingForward, 0.0f}, kTurnSeconds, eng::RotateMode::Fast);
}

ENG_REGISTER_COMPONENT(SwerveMovement, 0) {
    type.Field("forwardSpeed", &SwerveMovement::forwardSpeed)
        .Field("floorLayer", &SwerveMovement::floorLayer)
        .Field("isGameStarted", &SwerveMovement::isGameStarted)
        .Field("_rb", &SwerveMovement::_rb)
        .Field("swerveSpeed", &SwerveMovement::swerveSpeed)
        .Field("maxSwerveAmount", &SwerveMovement::maxSwerveAmount)
        .Field("lookTargetLeft", &SwerveMovement::lookTargetLeft)
        .Field("lookTargetRight", &SwerveMovement::lookTargetRight)
        .Field("lookTargetForward", &SwerveMovement::lookTargetForward)
        .Field("currentVelocity", &SwerveMovement::currentVelocity)
        .Field("smoothRotationTime", &SwerveMovement::smoothRotationTime)
        .Field("qTo", &SwerveMovement::qTo)
        .Field("originalQuaterion", &SwerveMovement::originalQuaterion)
        .Field("inputVector", &SwerveMovement::inputVector)
        .Operation("GameStarted", &SwerveMovement::GameStarted);
}

} // namespace pip
