#include "game/flow/game_controller.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/platform/feedback_player.h"
#include "engine/platform/haptics.h"
#include "engine/platform/preference_store.h"
#include "game/flow/score_manager.h"
#include "game/flow/slow_mo_manager.h"
#include "game/flow/track_length.h"
#include "game/level/level_generator.h"
#include "game/runner/path_follower.h"
#include "game/ui/ui_manager.h"

namespace pip {

eng::Handle<GameController> GameController::Instance;

bool GameController::IsLive() const { return Instance.Get() == this; }

void GameController::Awake() {
    if (Instance.Get() && Instance.Get() != this) {
        world().Destroy(&object());
    } else {
        Instance = this;
    }
    // On a duplicate this only touches the duplicate's own field.
    eng::PreferenceStore* prefs = world().services.Get<eng::PreferenceStore>();
    if (!prefs || !prefs->HasKey(kLevelKey)) return;
    const int stored = prefs->GetInt(kLevelKey);
    currentLevel = std::clamp(stored, 1, kMaxLevel);
    if (currentLevel != stored && IsLive()) {
        eng::Log::Line("Last_Level " + std::to_string(stored) + " is outside 1 to " + std::to_string(kMaxLevel) +
                       "; playing level " + std::to_string(currentLevel));
        prefs->SetInt(kLevelKey, currentLevel);
    }
}

void GameController::Start() {
    // A duplicate still gets its first frame before its removal at the end of
    // the frame; it must not build a second track.
    if (!IsLive()) return;

    if (eng::Object* p = player.Get())
        if (eng::Object* rig = p->parent()) follower_ = rig->GetComponent<PathFollower>();
    if (eng::Object* r = ragdoll.Get()) {
        eng::Animator* anim = r->GetComponent<eng::Animator>();
        if (!anim) anim = r->GetComponentInChildren<eng::Animator>(true);
        ragdollAnimator_ = anim;
    }

    // The ledger outlives the scene: a new level starts with no stage money,
    // else the next credit to the total would carry the earlier levels' again.
    if (ScoreManager* ledger = ScoreManager::Instance.Get()) ledger->ResetStarsAndStageMoney();

    if (UIManager* ui = uIManager.Get()) ui->UpadteCurrentLevelText(currentLevel);
    const int length = GetTrackLength();
    if (LevelGenerator* gen = levelGenerator.Get()) gen->GenerateLevelTracks(length);
}

void GameController::Update() {
    if (!IsLive()) return;
    if (isGameOver && !GameOverStarted) {
        GameOverStarted = true;
        StartRoutine(GameOver(0.0f));
    }
}

int GameController::GetTrackLength() { return TrackLengthForLevel(currentLevel, world().random); }

void GameController::StartGame() {
    if (isGameStarted) return;
    if (UIManager* ui = uIManager.Get()) ui->UpdateTempMoneyUI(0.0);
    StartRoutine(AnimateIntroCamera());
}

eng::Routine GameController::AnimateIntroCamera() {
    // The gameplay rig, now the highest, goes live; the camera blend carries it.
    if (eng::CameraRig* rig = camIntro.Get()) {
        rig->priority = 0;
        rig->object().SetActive(false);
    }
    co_await eng::WaitSeconds{kIntroSeconds};
    isGameStarted = true;
    isGameOver = false;
    onGameStarted.Raise();
}

eng::Routine GameController::GameOver(float initialDelay) {
    if (DeathVFx)
        if (eng::FeedbackPlayer* feedback = world().services.Get<eng::FeedbackPlayer>()) feedback->Play(*DeathVFx.get());
    if (UIManager* ui = uIManager.Get()) ui->VibrateFailureHaptics();
    GameOverStarted = true;
    co_await eng::WaitSeconds{initialDelay};

    isGameOver = true;
    onGameOverLost.Raise();
    if (PathFollower* f = follower_.Get()) f->speed = 0.0f;
    if (eng::Object* p = player.Get()) p->SetActive(false);
    if (eng::Object* r = ragdoll.Get()) {
        // Out of the runner's hierarchy, where it stands now, so that the
        // rig's motion no longer carries it.
        r->transform().SetParent(nullptr, true);
        r->SetActive(true);
    }
    co_await eng::WaitSeconds{kRagdollSettleSeconds};

    if (eng::Animator* anim = ragdollAnimator_.Get()) anim->SetEnabled(false);
    if (SlowMoManager* slowMo = slowMoManager.Get()) slowMo->DoSlowMotionEffect();
    co_await eng::WaitSeconds{kGameOverPanelDelaySeconds};

    if (UIManager* ui = uIManager.Get()) ui->ShowGameOverPanel();
}

void GameController::NextLevel() {
    // At the last level the same level comes again: counting on would leave
    // the range (and, from the largest integer, overflow).
    if (currentLevel < kMaxLevel) ++currentLevel;
    if (UIManager* ui = uIManager.Get()) ui->UpadteCurrentLevelText(currentLevel);
    // Stored at once: leaving the app on the won panel resumes at this level.
    if (eng::PreferenceStore* prefs = world().services.Get<eng::PreferenceStore>())
        prefs->SetInt(kLevelKey, currentLevel);
}

ENG_REGISTER_COMPONENT(GameController, 0) {
    type.Field("uIManager", &GameController::uIManager)
        .Field("levelGenerator", &GameController::levelGenerator)
        .Field("slowMoManager", &GameController::slowMoManager)
        .Field("DeathVFx", &GameController::DeathVFx)
        .Field("player", &GameController::player)
        .Field("ragdoll", &GameController::ragdoll)
        .Field("currentLevel", &GameController::currentLevel, eng::InRange(1, GameController::kMaxLevel))
        .Field("camIntro", &GameController::camIntro)
        .Field("camGameplay", &GameController::camGameplay)
        .Field("isGameStarted", &GameController::isGameStarted)
        .Field("isGameOver", &GameController::isGameOver)
        .Field("isGameWon", &GameController::isGameWon)
        .Operation("StartGame", &GameController::StartGame)
        .Operation("NextLevel", &GameController::NextLevel);
}

} // namespace pip
