// The character's finale after the win contact: the finale rig takes over and
// the brain scale decides between the short ending (lost panel) and the full
// one, where the player taps the gauge full before the money is credited.
#include <cstdio>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera_rig.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/template.h"
#include "engine/tween/tween_ops.h"
#include "game/character/character_control.h"
#include "game/flow/game_controller.h"
#include "game/flow/score_manager.h"
#include "game/ui/general_number_text.h"
#include "game/ui/sound_manager.h"
#include "game/ui/ui_manager.h"

namespace pip {
namespace {

constexpr float kTargetSideX = 0.632f;
constexpr float kTargetLowY = 0.097f;
constexpr float kLowRiseSeconds = 0.5f;
constexpr float kFullRiseTop = 1.6f;
constexpr float kFullRiseSecondsAtFull = 3.0f;

// Diagnostics print a 32-bit float to 7 significant digits, trailing zeros dropped.
std::string FloatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

void TakeOverCamera(const eng::Handle<eng::CameraRig>& rig, int priority) {
    if (eng::CameraRig* r = rig.Get()) {
        r->object().SetActive(true);
        r->priority = priority;
    }
}

} // namespace

eng::Routine CharacterControl::FinaleAnimation() {
    if (GameController* gc = GameController::Instance.Get()) gc->isGameStarted = false;
    if (eng::Object* model = object().GetChild(0)) {
        glm::vec3 p = model->transform().localPosition();
        p.x = 0.0f;
        model->transform().SetLocalPosition(p);
    }
    UIManager* u = ui();
    const float f0 = u ? u->GetBrainScaleAmount() : 0.0f;
    if (f0 < kFullFinaleThreshold) {
        auto ending = ShortFinale();
        co_await ending;
    } else {
        auto ending = FullFinale();
        co_await ending;
    }
}

eng::Routine CharacterControl::ShortFinale() {
    if (eng::Object* t = WinCameraTarget.Get()) eng::TweenLocalMoveX(*t, kTargetSideX, 0.25f);
    TakeOverCamera(camFinaleWin, kFinaleRigPriority);
    co_await eng::WaitSeconds{2.0f};
    if (eng::Object* t = WinCameraTarget.Get()) eng::TweenLocalMoveY(*t, kTargetLowY, kLowRiseSeconds);
    co_await eng::WaitSeconds{0.5f};
    co_await eng::WaitSeconds{0.5f};
    co_await eng::WaitSeconds{2.5f};
    if (UIManager* u = ui()) u->ShowGameOverPanel();
}

eng::Routine CharacterControl::FullFinale() {
    if (eng::Object* t = WinCameraTarget.Get()) eng::TweenLocalMoveX(*t, kTargetSideX, 0.5f);
    TakeOverCamera(camFinaleWin, kFinaleRigPriority);
    co_await eng::WaitSeconds{2.0f};
    if (eng::Object* t = WinCameraTarget.Get()) eng::TweenLocalMoveY(*t, kTargetLowY, kLowRiseSeconds);
    co_await eng::WaitSeconds{0.5f};

    // The character stays on the pad through the tapping and the rise, so the
    // player sees whom the taps are for; it gives way to the reward at the reveal.
    if (UIManager* u = ui()) u->ShowStreakUI();
    startEndTaping = true;
    // Without an interface there is no gauge to fill: the wait is skipped.
    auto full = eng::WaitUntil{[this] {
        UIManager* u = ui();
        return !u || u->isTapProgressFull();
    }};
    co_await full;

    startEndTaping = false;
    UIManager* u = ui();
    if (u) {
        u->HideProgress();
        u->HideStreakText();
    }
    const float f = u ? u->GetBrainScaleAmount() : 1.0f;
    eng::Log::Line("Move Top: " + FloatText(0.02f + (0.75f - 0.02f) * f));
    if (eng::Object* t = WinCameraTarget.Get()) {
        // A brain scale emptied since the tapping began leaves the display
        // where it is rather than rising over an endless time.
        const float seconds = f > 0.0f ? kFullRiseSecondsAtFull / f : 0.0f;
        eng::TweenLocalMoveY(*t, f * kFullRiseTop, seconds);
    }
    co_await eng::WaitSeconds{0.6f};

    if (SoundManager* s = SoundManager::Instance.Get()) s->PlayHoneyIncrease();
    co_await eng::WaitSeconds{3.9f};

    if (ConfettiPatricle)
        if (eng::Object* t = WinCameraTarget.Get())
            eng::Instantiate(world(), ConfettiPatricle, t->transform().position(),
                             glm::quat(glm::radians(glm::vec3{-90.0f, 0.0f, 0.0f})));
    co_await eng::WaitSeconds{0.5f};

    if (eng::Object* shown = object().GetChild(1)) {
        shown->SetActive(true);
        if (eng::Object* model = object().GetChild(0)) model->SetActive(false);
    }
    eng::Log::Line("Score: " + GeneralNumberText(levelScore));
    co_await eng::WaitSeconds{2.0f};

    if (ScoreManager* ledger = ScoreManager::Instance.Get()) {
        ledger->AddStageMoney(levelScore);
        ledger->AddStageMoneyToTotal();
    }
    if (UIManager* ui2 = ui()) ui2->ShowGameWonPanel();
}

void CharacterControl::TappingStep() {
    isGameStarted = false;
    UIManager* u = ui();
    if (!u) return;
    if (world().input.pointerDown) u->IncreaseProgress(kTapGain);
    u->DecreaseProgress(world().time.deltaTime * kTapLossPerSecond);
    if (u->isTapProgressEmpty()) {
        u->HideStreakText();
        if (!lostTappingStarted_) {
            lostTappingStarted_ = true;
            StartRoutine(LostTapping());
        }
    }
}

eng::Routine CharacterControl::LostTapping() {
    co_await eng::WaitSeconds{0.5f};
    co_await eng::WaitSeconds{2.5f};
    GameOver();
    if (UIManager* u = ui()) u->ShowGameOverPanel();
}

} // namespace pip
