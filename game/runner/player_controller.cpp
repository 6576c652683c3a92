/*
 * Drives the player's side of the level as a set of timed routines started by trigger contacts,
 * events and registered operations. Update runs the loss check every frame and, only while
 * startEndTaping is set, turns taps into gauge changes. DominoFall opens and closes that flag, so
 * it shares it with both Update and CheckIsPlayerDead. The routines steer cameras through
 * priorities and the run through the follower's speed, scaled from originalMovementSpeed, which
 * Start must have read first. Handles are looked up again after each wait, because their targets
 * may be gone by then.
 */
#include "game/runner/player_controller.h"

#include <vector>

#include "engine/anim/animator.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_ops.h"
#include "game/character/character_control.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_events.h"
#include "game/flow/score_manager.h"
#include "game/flow/set_active.h"
#include "game/flow/sound_manager.h"
#include "game/runner/path_follower.h"

namespace pip {

namespace {

// Used twice in DominoFall: before the tapping opens and again between success and the first
// topple.
constexpr float kFinalePauseSeconds = 1.0f;
constexpr float kToppleSeconds = 0.75f;
constexpr float kToppleDegrees = 90.0f;
constexpr float kRunOutDelaySeconds = 2.0f;
constexpr float kWobbleSeconds = 0.25f;
// A wobble leans each domino from -90 to -80 degrees and back, 0.25 s each way, so a full one
// takes half a second.
constexpr float kWobbleLean = -80.0f;
constexpr float kWobbleRest = -90.0f;
constexpr float kRestartPanelSeconds = 1.0f;

// An animator that is unset or gone is skipped, so the sequences keep their timing without one.
void SetBool(const eng::Handle<eng::Animator>& a, const char* name, bool value) {
    if (eng::Animator* anim = a.Get()) anim->SetBool(name, value);
}

void SetTrigger(const eng::Handle<eng::Animator>& a, const char* name) {
    if (eng::Animator* anim = a.Get()) anim->SetTrigger(name);
}

} // namespace

void PlayerController::Start() {
    if (GameEvents* events = GameEvents::current.Get()) {
        eng::Handle<PlayerController> self(this);
        events->onExsitDominosPuzzle.Subscribe([self] {
            if (PlayerController* pc = self.Get()) pc->AllDominosCollected();
        });
    }
    // Every later speed is derived from this value: the puzzle creep is a quarter of it, the
    // run-out half, and a reset the whole. Reading it after something had zeroed the follower
    // would leave the runner standing for good.
    if (PathFollower* pf = pathFollower.Get()) originalMovementSpeed = pf->speed;
    // The effects sit in the end segment, which the generator has placed
    // before any other behaviour's first frame.
    if (eng::Object* vfx = world().FindWithTag("EndVFX")) {
        // The effects are told apart by child order alone: 0, 1 and 2 under the tagged object.
        // Reordering them there changes which one Dance shows at which moment.
        directionalCeleb = vfx->GetChild(0);
        Fireworks = vfx->GetChild(1);
        celebVFX = vfx->GetChild(2);
        SetActive(directionalCeleb, false);
        SetActive(Fireworks, false);
        SetActive(celebVFX, false);
    }
    characterControl_ = object().GetComponent<CharacterControl>();
    playerRb = object().GetComponent<eng::Rigidbody>();
}

// The loss check comes before the early return, so falling off the track is noticed in every
// phase, not only while tapping.
void PlayerController::Update() {
    CheckIsPlayerDead();
    if (!startEndTaping) return;
    GameEvents& events = GameEvents::Of(world());
    if (world().input.pointerDown) {
        // Each tap raises 0.08 and the drain raises 0.2 per second, so 2.5 taps a second break
        // even and 5 a second gain about 0.2 each second.
        events.onTapGaugeUp.Raise(kTapGain);
        SetTrigger(animator, "Kick");
        // A tap during a wobble still feeds the gauge and triggers the kick; only the tweens are
        // held back, so that two of them do not turn one domino at once.
        if (!Isanimationrunning) KickWobble();
    }
    // After the tap, so a tap in the frame the gauge would empty still counts.
    events.onTapGaugeDown.Raise(world().time.deltaTime * kTapLossPerSecond);
}

void PlayerController::KickWobble() {
    Isanimationrunning = true;
    const eng::Handle<PlayerController> self(this);
    // The callbacks run a quarter of a second or more later, so they capture handles rather than
    // pointers to the domino and this component.
    for (eng::Object* domino : world().FindAllWithTag("RotatingDomino")) {
        const eng::Handle<eng::Object> target = domino->handle();
        eng::TweenLocalRotate(*domino, {kWobbleLean, 0.0f, 0.0f}, kWobbleSeconds, eng::RotateMode::Fast)
            .SetEase(eng::Ease::InOutBounce)
            .OnComplete([self, target] {
                // A domino destroyed during the lean gets no return tween and does not free the
                // flag; another one that comes back to rest does.
                eng::Object* d = target.Get();
                if (!d) return;
                eng::TweenLocalRotate(*d, {kWobbleRest, 0.0f, 0.0f}, kWobbleSeconds, eng::RotateMode::Fast)
                    .SetEase(eng::Ease::InOutBounce)
                    .OnComplete([self] {
                        // The first domino back at rest frees the next wobble.
                        if (PlayerController* pc = self.Get()) pc->Isanimationrunning = false;
                    });
            });
    }
}

// Two things lose the level: no ground within the check radius, or an empty gauge while tapping is
// open. The game-over flag is set in the same frame, while the lost event follows from RestartGame
// a second later, which leaves time for the fall to be seen.
void PlayerController::CheckIsPlayerDead() {
    // Every frame, against a track of boxes: the closed-form check answers as
    // the full one does (tests/physics/sphere_quick_test.cpp) for a fraction of it.
    isGrounded = eng::Physics::CheckSphereQuick(world(), transform().position(), kGroundCheckRadius, groundLayer);
    GameEvents& events = GameEvents::Of(world());
    // Outside the tapping phase the gauge is ignored, so an empty one cannot end a normal run.
    // Where no gauge answers, value_or(false) leaves the ground check as the sole cause of loss.
    const bool gaugeEmpty = startEndTaping && events.TapGaugeEmpty().value_or(false);
    if (isGrounded && !gaugeEmpty) return;
    // No latch: this repeats in every frame the condition holds, until the
    // game-over sequence takes the Player out of play.
    if (GameController* gc = GameController::Instance.Get()) gc->isGameOver = true;
    events.onStreakHidden.Raise();
    SetBool(animator, "Falling", true);
    StartRoutine(RestartGame());
}

eng::Routine PlayerController::RestartGame() {
    co_await eng::WaitSeconds{kRestartPanelSeconds};
    GameEvents::Of(world()).onLevelLost.Raise();
}

// Camera changes are made by giving the wanted rig 10 and the rigs it takes over from 0. A rig
// left out of a switch keeps its old priority, so a new sequence must also lower whichever rig was
// live before it.
void PlayerController::SetPriority(const eng::Handle<eng::CameraRig>& rig, int priority) {
    if (eng::CameraRig* r = rig.Get()) r->priority = priority;
}

// PathFollower writes the same local X while its canMoveSideWays is on, so side movement should be
// off during these 0.5 s or input and tween would pull against each other.
void PlayerController::CentreSideways() { eng::TweenLocalMoveX(object(), 0.0f, kCentreSeconds); }

// Despite the name, this starts the whole entry sequence: a stop, then a creep at a quarter of the
// speed. The routine's handle is kept so that LeaveDominoPuzzle can cancel it.
void PlayerController::HalfMovementSpeed() { enterPuzzle_ = StartRoutine(EnterDominoPuzzle()); }

void PlayerController::DisableSideMovement() {
    if (PathFollower* pf = pathFollower.Get()) pf->canMoveSideWays = false;
}

// Restores speed and side movement together; a sequence that must keep the runner centred sets the
// speed itself instead, as DominoFall does.
void PlayerController::ResetMovementSpeed() {
    if (PathFollower* pf = pathFollower.Get()) {
        pf->speed = originalMovementSpeed;
        pf->canMoveSideWays = true;
    }
}

void PlayerController::AllDominosCollected() { StartRoutine(CelebratePuzzle()); }

void PlayerController::ExsitDominoPuzzle() { StartRoutine(CelebratePuzzle()); }

// Stops the runner, thinks for 1.8 s, then shows the panel and creeps on. With an original speed
// of 7 the creep is 1.75 units a second.
eng::Routine PlayerController::EnterDominoPuzzle() {
    SetPriority(vCamIntro, kIdlePriority);
    SetPriority(vCamGame, kIdlePriority);
    SetPriority(vCamPuzzle, kLivePriority);
    if (PathFollower* pf = pathFollower.Get()) pf->speed = 0.0f;
    SetBool(animator, "Think", true);
    CentreSideways();
    co_await eng::WaitSeconds{kThinkSeconds};
    GameEvents::Of(world()).onDominoPanelShown.Raise();
    SetBool(animator, "Think", false);
    // Creeps on while the player chooses; side movement stays off.
    if (PathFollower* pf = pathFollower.Get()) pf->speed = originalMovementSpeed * kCreepFactor;
}

void PlayerController::LeaveDominoPuzzle() {
    // Stopping comes first: an entry still in its 1.8 s wait would otherwise show the panel later
    // and cut the restored speed back to the creep. Think is cleared below because a stopped entry
    // never reaches its own clearing.
    StopRoutine(enterPuzzle_);
    SetBool(animator, "Think", false);
    SetPriority(vCamIntro, kIdlePriority);
    SetPriority(vCamGame, kLivePriority);
    SetPriority(vCamPuzzle, kIdlePriority);
    ResetMovementSpeed();
}

// Holds the runner still for the 2 s of the celebration. The panel is hidden before the reset, so
// the run resumes with it already dismissed.
eng::Routine PlayerController::CelebratePuzzle() {
    if (PathFollower* pf = pathFollower.Get()) pf->speed = 0.0f;
    SetPriority(vCamIntro, kIdlePriority);
    SetPriority(vCamGame, kLivePriority);
    SetPriority(vCamPuzzle, kIdlePriority);
    SetBool(animator, "Victory", true);
    co_await eng::WaitSeconds{kCelebrateSeconds};
    SetBool(animator, "Victory", false);
    GameEvents::Of(world()).onDominoPanelHidden.Raise();
    ResetMovementSpeed();
}

// Contacts are told apart by tag. A DominoRotator starts the tapping finale, a LevelEnd the dance;
// anything else is ignored.
void PlayerController::OnTriggerEnter(eng::Collider& other) {
    eng::Object& contact = other.object();
    if (contact.CompareTag("DominoRotator")) {
        SetBool(animator, "Run", false);
        canMoveSideWays = false;
        if (PathFollower* pf = pathFollower.Get()) {
            // Switched off before CentreSideways below, so that a swipe in progress cannot move
            // the runner away from the centre again.
            pf->canMoveSideWays = false;
            pf->speed = 0.0f;
        }
        SetPriority(vCamIntro, kIdlePriority);
        SetPriority(vCamGame, kIdlePriority);
        SetPriority(vCamWin, kLivePriority);
        CentreSideways();
        eng::Log::Line("Hit DominoRotator");
        // Fires once: the finale must not start again on a later contact.
        contact.SetTag("Untagged");
        StartRoutine(DominoFall());
    } else if (contact.CompareTag("LevelEnd")) {
        eng::Log::Line("Hit LevelEnd");
        // The model steps onto the stand; the rig and the Player run on.
        eng::Object* model = object().GetChild(0);
        eng::Object* stand = contact.GetChild(0);
        if (model && stand) {
            model->transform().SetParent(&stand->transform(), true);
            // The local position is cleared after the reparenting, since only then is it measured
            // from the stand; this puts the model on the stand's origin.
            model->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        }
        StartRoutine(Dance());
    }
}

// Runs the finale in order: pause, tapping until the gauge is full, success, toppling one by one,
// then the run-out. Each step relies on the flags and cameras left by the one before.
eng::Routine PlayerController::DominoFall() {
    co_await eng::WaitSeconds{kFinalePauseSeconds};
    GameEvents::Of(world()).onStreakShown.Raise();
    CentreSideways();
    // From here Update handles taps and drains the gauge, and CheckIsPlayerDead begins to treat an
    // empty gauge as a loss.
    startEndTaping = true;
    // Asked once per frame. An emptied gauge ends the level in the ground
    // check instead, which takes this sequence down with the Player.
    // Without an interface there is no gauge to fill: the wait is skipped.
    auto gaugeFull = eng::WaitUntil{[this] { return GameEvents::Of(world()).TapGaugeFull().value_or(true); }};
    co_await gaugeFull;
    // Closed before success is announced, so the drain cannot go on and turn a won finale into a
    // loss.
    startEndTaping = false;
    canMoveSideWays = false;
    GameEvents& events = GameEvents::Of(world());
    events.onSuccess.Raise();
    // The tapping is over: its gauge and prompt leave before the toppling.
    events.onProgressHidden.Raise();
    events.onStreakHidden.Raise();
    co_await eng::WaitSeconds{kFinalePauseSeconds};

    // Handles are collected up front because the loop spans many frames. A domino that disappears
    // meanwhile is passed over, though its 0.45 s wait is still spent.
    std::vector<eng::Handle<eng::Object>> dominos;
    for (eng::Object* d : world().FindAllWithTag("RotatingDomino")) dominos.push_back(d->handle());
    for (const auto& handle : dominos) {
        // Falls start 0.45 s apart and last 0.75 s, so each begins when the one before is 60
        // percent through its time. With five dominos the last starts 2.25 s after the loop
        // begins.
        co_await eng::WaitSeconds{kToppleSpacingSeconds};
        eng::Log::Line("Found RotatingDomino *******");
        // Not awaited: the next domino starts while this one is still falling.
        if (eng::Object* d = handle.Get())
            eng::TweenRotate(*d, {kToppleDegrees, 0.0f, 0.0f}, kToppleSeconds, eng::RotateMode::LocalAxisAdd)
                .SetEase(eng::Ease::InOutSine);
    }

    SetPriority(vCamIntro, kIdlePriority);
    SetPriority(vCamGame, kLivePriority);
    SetPriority(vCamWin, kIdlePriority);
    // The 2 s count from the start of the last fall, not its end, so that domino has lain still
    // for 1.25 s when the run resumes.
    co_await eng::WaitSeconds{kRunOutDelaySeconds};
    SetBool(animator, "Run", true);
    // Side movement stays off for the rest of the level.
    if (PathFollower* pf = pathFollower.Get()) pf->speed = originalMovementSpeed * kRunOutFactor;
}

// Measured from the contact, the first effect shows at 0.5 s, the dance, its effect and the win
// sound come at 1 s, the fireworks at 2.5 s, and the payout and level change at 7 s.
eng::Routine PlayerController::Dance() {
    SetPriority(vCamGame, kIdlePriority);
    SetPriority(vCamPuzzle, kLivePriority);
    co_await eng::WaitSeconds{0.5f};
    SetActive(directionalCeleb, true);
    co_await eng::WaitSeconds{0.5f};
    SetActive(celebVFX, true);
    SetTrigger(animator, "Dancing");
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayWin();
    co_await eng::WaitSeconds{1.5f};
    SetActive(Fireworks, true);
    co_await eng::WaitSeconds{4.5f};
    // The score is added before onTotalMoney is raised, so a listener that reads the total then
    // finds this level's money in it. NextLevel comes last, after the listeners have been told of
    // the win.
    if (ScoreManager* ledger = ScoreManager::Instance.Get())
        if (CharacterControl* cc = characterControl_.Get()) ledger->AddStageMoney(cc->levelScore);
    GameEvents& events = GameEvents::Of(world());
    events.onTotalMoney.Raise();
    events.onLevelWon.Raise();
    if (GameController* gc = GameController::Instance.Get()) gc->NextLevel();
}

// HalfMovementSpeed, DisableSideMovement, ExsitDominoPuzzle and LeaveDominoPuzzle are not called
// by this class itself; the names given here offer them to callers outside it.
ENG_REGISTER_COMPONENT(PlayerController, 0) {
    type.Field("vCamPuzzle", &PlayerController::vCamPuzzle)
        .Field("vCamIntro", &PlayerController::vCamIntro)
        .Field("vCamGame", &PlayerController::vCamGame)
        .Field("vCamWin", &PlayerController::vCamWin)
        .Field("groundLayer", &PlayerController::groundLayer)
        .Field("celebVFX", &PlayerController::celebVFX)
        .Field("Fireworks", &PlayerController::Fireworks)
        .Field("directionalCeleb", &PlayerController::directionalCeleb)
        .Field("pathFollower", &PlayerController::pathFollower)
        .Field("animator", &PlayerController::animator)
        .Field("originalMovementSpeed", &PlayerController::originalMovementSpeed)
        .Field("startEndTaping", &PlayerController::startEndTaping)
        .Field("Isanimationrunning", &PlayerController::Isanimationrunning)
        .Field("isGrounded", &PlayerController::isGrounded)
        .Field("forwardSpeed", &PlayerController::forwardSpeed)
        .Field("playerRb", &PlayerController::playerRb)
        .Field("isPlaying", &PlayerController::isPlaying)
        .Field("layer", &PlayerController::layer)
        .Field("sideLerpSpeed", &PlayerController::sideLerpSpeed)
        .Field("canMoveSideWays", &PlayerController::canMoveSideWays)
        .Operation("HalfMovementSpeed", &PlayerController::HalfMovementSpeed)
        .Operation("DisableSideMovement", &PlayerController::DisableSideMovement)
        .Operation("ResetMovementSpeed", &PlayerController::ResetMovementSpeed)
        .Operation("AllDominosCollected", &PlayerController::AllDominosCollected)
        .Operation("ExsitDominoPuzzle", &PlayerController::ExsitDominoPuzzle)
        .Operation("LeaveDominoPuzzle", &PlayerController::LeaveDominoPuzzle)
        .Operation("CheckIsPlayerDead", &PlayerController::CheckIsPlayerDead);
}

} // namespace pip
