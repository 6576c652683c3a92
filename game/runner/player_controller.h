#pragma once
// The runner's own reactions to the level: the ground check, the domino
// section (think, choose, celebrate, resume), the domino finale's tapping and
// toppling, and the level-end dance. It moves the runner only through the
// follower's speed and side switch and through tweens of its own local X.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/data_types.h"
#include "engine/routine/routine.h"

namespace eng {
class Object;
class Collider;
class CameraRig;
class Animator;
class Rigidbody;
} // namespace eng

namespace pip {

class PathFollower;
class CharacterControl;
class UIManager;

class PlayerController : public eng::Behaviour {
public:
    static constexpr float kGroundCheckRadius = 0.4f;
    static constexpr float kTapGain = 0.08f;
    static constexpr float kTapLossPerSecond = 0.2f;
    static constexpr float kThinkSeconds = 1.8f;
    static constexpr float kCreepFactor = 0.25f;
    static constexpr float kCelebrateSeconds = 2.0f;
    static constexpr float kRunOutFactor = 0.5f;
    static constexpr float kToppleSpacingSeconds = 0.45f;
    static constexpr float kCentreSeconds = 0.5f;
    static constexpr int kLivePriority = 10;
    static constexpr int kIdlePriority = 0;

    eng::Handle<eng::CameraRig> vCamPuzzle;
    eng::Handle<eng::CameraRig> vCamIntro;
    eng::Handle<eng::CameraRig> vCamGame;
    eng::Handle<eng::CameraRig> vCamWin;
    eng::LayerMask groundLayer = 0;
    // Found under the "EndVFX" object on the first frame, whatever the scene held.
    eng::Handle<eng::Object> celebVFX;
    eng::Handle<eng::Object> Fireworks;
    eng::Handle<eng::Object> directionalCeleb;
    eng::Handle<PathFollower> pathFollower;
    eng::Handle<eng::Animator> animator;
    eng::Handle<UIManager> uIManager;
    // Replaced on the first frame by the follower's starting speed.
    float originalMovementSpeed = 7.0f;
    bool startEndTaping = false;
    // A kick wobble of the rotating dominos is under way.
    bool Isanimationrunning = false;

    // Kept for the scene; no operation reads them.
    bool isGrounded = false; // written by every ground check
    float forwardSpeed = 0.0f;
    eng::Handle<eng::Rigidbody> playerRb;
    bool isPlaying = false;
    eng::LayerMask layer = 0;
    float sideLerpSpeed = 0.0f;
    bool canMoveSideWays = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;

    eng::Routine EnterDominoPuzzle();
    void HalfMovementSpeed();
    void DisableSideMovement();
    void ResetMovementSpeed();
    void AllDominosCollected();
    void ExsitDominoPuzzle();
    // The runner crept out of a domino section before it was finished: the
    // run resumes at once, without the celebration.
    void LeaveDominoPuzzle();
    void CheckIsPlayerDead();
    eng::Routine CelebratePuzzle();
    eng::Routine DominoFall();
    eng::Routine Dance();
    eng::Routine RestartGame();

private:
    void SetPriority(const eng::Handle<eng::CameraRig>& rig, int priority);
    void CentreSideways();
    void KickWobble();

    eng::Handle<CharacterControl> characterControl_; // on this object, found on the first frame
    eng::RoutineHandle enterPuzzle_;
};

} // namespace pip
