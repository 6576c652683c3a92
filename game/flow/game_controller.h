#pragma once
// The controller of the loaded level: keeps the level number, asks for the
// level's track on its first frame, starts play on the tap and runs the
// game-over sequence once per scene load after any behaviour has flagged the
// level as lost. A fresh controller comes with every load of the scene.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/data/data_types.h"
#include "engine/routine/routine.h"

namespace eng {
class Animator;
class CameraRig;
class Object;
struct FeedbackSet;
} // namespace eng

namespace pip {

class UIManager;
class LevelGenerator;
class SlowMoManager;
class PathFollower;

class GameController : public eng::Behaviour {
public:
    // Stored level number; read when a controller is created, written by NextLevel.
    static constexpr const char* kLevelKey = "Last_Level";
    // The level number is kept within 1 and this: a stored number outside
    // (a damaged or hand-edited save) is repaired when read, and the last
    // level is played again rather than counted past.
    static constexpr int kMaxLevel = 100000;
    static constexpr float kIntroSeconds = 1.5f;
    static constexpr float kRagdollSettleSeconds = 0.08f;
    static constexpr float kGameOverPanelDelaySeconds = 2.0f;

    eng::Handle<UIManager> uIManager;
    eng::Handle<LevelGenerator> levelGenerator;
    eng::Handle<SlowMoManager> slowMoManager;
    eng::AssetRef<eng::FeedbackSet> DeathVFx;
    eng::Handle<eng::Object> player;
    eng::Handle<eng::Object> ragdoll;
    int currentLevel = 1;
    eng::Handle<eng::CameraRig> camIntro;
    eng::Handle<eng::CameraRig> camGameplay;
    eng::Event onGameStarted;
    eng::Event onGameOverLost;
    bool isGameStarted = false;
    bool isGameOver = false;
    bool isGameWon = false;

    static eng::Handle<GameController> Instance;

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartGame();
    void NextLevel();
    int GetCurrentLevel() const { return currentLevel; }
    int GetTrackLength();
    eng::Routine AnimateIntroCamera();
    eng::Routine GameOver(float initialDelay);

    bool gameOverStarted() const { return GameOverStarted; }

private:
    // False on a duplicate controller, whose object is already on its way out.
    bool IsLive() const;

    bool GameOverStarted = false;
    eng::Handle<PathFollower> follower_;
    eng::Handle<eng::Animator> ragdollAnimator_;
};

} // namespace pip
