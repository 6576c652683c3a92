#include "app/autoplay/bot.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/domino_choice.h"
#include "app/autoplay/level_watch.h"
#include "app/autoplay/screen_taps.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/character/character_control.h"
#include "game/flow/game_controller.h"
#include "game/runner/path_follower.h"
#include "game/runner/swerve_input_system.h"
#include "game/runner/player_controller.h"
#include "game/ui/ui_manager.h"
#include "game/ui/wheel_zones.h"

namespace pip {

namespace {

bool Shown(const eng::Handle<eng::Object>& h) {
    const eng::Object* o = h.Get();
    return o && o->activeInHierarchy();
}

// The swerve's finger stays in the middle of the screen; it is lifted and
// put down again before it would leave this band.
constexpr float kFingerBandMin = 0.15f;
constexpr float kFingerBandMax = 0.85f;
// The follower lags the finger by up to a frame: close half the gap a frame.
constexpr float kSteerGain = 0.5f;

} // namespace

Bot::Bot(eng::World& world, eng::ScriptedInputBackend& input, LevelWatch* watch, BotOptions options)
    : world_(world), input_(input), watch_(watch), options_(options), chaosRandom_(options.chaosSeed.value_or(1)) {}

Bot::Phase Bot::CurrentPhase() {
    GameController* gc = GameController::Instance.Get();
    UIManager* ui = gc ? UIManager::Instance.Get() : nullptr;
    if (!gc || !ui) return Phase::None;
    if (Shown(ui->settingsPanel)) return Phase::Settings;
    if (Shown(ui->gameOverLostPanel)) return Phase::Lost;
    if (Shown(ui->gameOverWonPanel)) return Phase::Won;
    if (Shown(ui->dominosPanel)) return Phase::Dominos;
    if (eng::Object* player = Player()) {
        const auto* pc = player->GetComponent<PlayerController>();
        const auto* cc = player->GetComponent<CharacterControl>();
        if ((pc && pc->startEndTaping) || (cc && cc->startEndTaping)) return Phase::Finale;
    }
    if (!gc->isGameStarted && !gc->isGameOver && Shown(ui->tapToStart)) return Phase::Start;
    if (gc->isGameStarted && !gc->isGameOver) return Phase::Run;
    return Phase::None;
}

eng::Object* Bot::Player() {
    // Looked up once a load: a lookup by name walks every object.
    if (!player_.Get()) player_ = world_.Find("Player");
    return player_.Get();
}

void Bot::Release() {
    if (!held_) return;
    input_.Up(pointer_);
    held_ = false;
}

void Bot::Tap(glm::vec2 p) {
    input_.Down(p);
    input_.Up(p);
    pointer_ = p;
    sinceTap_ = 0.0f;
}

bool Bot::TapButton(const char* operation) {
    eng::Button* b = buttons_.Find(world_, operation);
    if (!b) return false;
    if (phaseSeconds_ < kButtonPauseSeconds || sinceTap_ < kButtonPauseSeconds) return true;
    if (auto p = TapPoint(world_, *b)) Tap(*p);
    return true;
}

void Bot::PlayWon() {
    GameController* gc = GameController::Instance.Get();
    UIManager* ui = gc ? UIManager::Instance.Get() : nullptr;
    if (!ui) return;
    if (ui->isLuckWheelClicked) wheelStopped_ = true;
    if (!wheelStopped_) {
        eng::Button* wheel = buttons_.Find(world_, "LuckWheelClikced");
        const eng::RectTransform* pointer = ui->luckWheelController.Get();
        if (wheel && pointer) {
            // The tap lands before the next frame moves the pointer, so the
            // zone read now is the zone the wheel stops in.
            const int zone = WheelMultiplier(pointer->object().transform().localEulerAngles().z);
            bestZone_ = std::max(bestZone_, zone);
            const bool swungOnce = phaseSeconds_ > 2.0f;
            const bool good = zone > 0 && (zone >= 5 || (swungOnce && zone >= bestZone_));
            if ((good || phaseSeconds_ > kWheelPatienceSeconds) && sinceTap_ >= kButtonPauseSeconds &&
                phaseSeconds_ >= kButtonPauseSeconds) {
                if (auto p = TapPoint(world_, *wheel)) {
                    Tap(*p);
                    wheelStopped_ = true;
                }
            }
            return;
        }
    }
    if (!TapButton("AddWheelScore")) TapButton("AddWheelScoreWithoutAds");
}

void Bot::PlayDominos() {
    GameController* gc = GameController::Instance.Get();
    UIManager* ui = gc ? UIManager::Instance.Get() : nullptr;
    if (!ui || phaseSeconds_ < kButtonPauseSeconds || sinceTap_ < kButtonPauseSeconds) return;
    if (eng::Button* tile = FittingTile(*ui))
        if (auto p = TapPoint(world_, *tile)) Tap(*p);
}

void Bot::PlayFinale() {
    if (sinceTap_ < kFinaleTapSeconds) return;
    const glm::vec2 size(world_.input.screenSize);
    if (auto p = FreePoint(world_, size * 0.5f)) Tap(*p);
}

void Bot::PlayStart() {
    if (TapButton("TapToStartClicked")) return;
    // A start screen without a button of its own: a tap anywhere.
    if (phaseSeconds_ > 1.0f && sinceTap_ > 1.0f) Tap(glm::vec2(world_.input.screenSize) * 0.5f);
}

void Bot::Steer() {
    eng::Object* player = Player();
    eng::Object* rig = player ? player->parent() : nullptr;
    const PathFollower* follower = rig ? rig->GetComponent<PathFollower>() : nullptr;
    const PlayerController* pc = player ? player->GetComponent<PlayerController>() : nullptr;
    if (!follower || !pc || !follower->canMoveSideWays) {
        Release();
        return;
    }
    const LaneTarget target = planner_.Plan(world_, *follower, *player, pc->groundLayer, watch_);
    if (!target.valid) return;
    const glm::vec2 size(world_.input.screenSize);
    if (!held_) {
        // The first frame of a stroke only samples where the finger is.
        if (auto p = FreePoint(world_, glm::vec2(size.x * 0.5f, size.y * 0.3f))) {
            input_.Down(*p);
            pointer_ = *p;
            held_ = true;
        }
        return;
    }
    const float error = target.x - player->transform().localPosition().x;
    const float maxPixels = LanePlanner::kSideSpeed * PathFollower::kPixelsPerUnit * world_.time.unscaledDeltaTime;
    float pixels = std::clamp(error * PathFollower::kPixelsPerUnit * kSteerGain, -maxPixels, maxPixels);
    // Movement at or below the threshold is ignored by the game as a shaky finger.
    if (std::fabs(pixels) <= PathFollower::kMoveThresholdPixels)
        pixels = std::fabs(error) > 0.04f ? std::copysign(PathFollower::kMoveThresholdPixels + 0.5f, error) : 0.0f;
    if (pixels == 0.0f) return;
    // The game measures drags in the interface's reference pixels; the
    // finger moves in the window's.
    const float x = pointer_.x + pixels / SwerveInputSystem::ReferenceScale(world_.input.screenSize.x);
    if (x < size.x * kFingerBandMin || x > size.x * kFingerBandMax) {
        Release();
        return;
    }
    pointer_.x = x;
    input_.Move(pointer_);
}

bool Bot::Chaos() {
    if (!options_.chaosSeed) return false;
    const glm::vec2 size(world_.input.screenSize);
    if (chaosFrames_ > 0) {
        pointer_ = glm::clamp(pointer_ + chaosVelocity_, glm::vec2(0.0f), size - 1.0f);
        if (--chaosFrames_ == 0) {
            input_.Up(pointer_);
            held_ = false;
            chaosCooldown_ = chaosRandom_.Range(0.5f, 4.0f);
        } else {
            input_.Move(pointer_);
        }
        return true;
    }
    chaosCooldown_ -= world_.time.unscaledDeltaTime;
    if (chaosCooldown_ > 0.0f) return false;
    Release();
    // One draw per statement: the order in which a call's arguments are
    // evaluated is the compiler's choice (g++ and clang differ), and two
    // draws in one call would make the release and the sanitizer build tap
    // different places from the same seed.
    const float x = chaosRandom_.Range(0.0f, size.x - 1.0f);
    const float y = chaosRandom_.Range(0.0f, size.y - 1.0f);
    const glm::vec2 p(x, y);
    if (chaosRandom_.Range(0, 2) == 0) {
        Tap(p);
        chaosCooldown_ = chaosRandom_.Range(0.5f, 4.0f);
        return true;
    }
    input_.Down(p);
    pointer_ = p;
    held_ = true;
    chaosFrames_ = chaosRandom_.Range(5, 40);
    const float vx = chaosRandom_.Range(-30.0f, 30.0f);
    const float vy = chaosRandom_.Range(-10.0f, 10.0f);
    chaosVelocity_ = glm::vec2(vx, vy);
    return true;
}

void Bot::AfterFrame() {
    const float dt = world_.time.unscaledDeltaTime;
    sinceTap_ += dt;
    if (world_.sceneLoadCount() != seenLoads_) {
        seenLoads_ = world_.sceneLoadCount();
        planner_.Reset();
        player_ = {};
        wheelStopped_ = false;
        bestZone_ = 0;
        // The new scene's interface knows nothing of a finger held over the old one.
        Release();
    }
    if (Chaos()) return;
    const Phase phase = CurrentPhase();
    if (phase != phase_) {
        phase_ = phase;
        phaseSeconds_ = 0.0f;
        if (phase != Phase::Run) Release();
    } else {
        phaseSeconds_ += dt;
    }
    if (held_ && phase != Phase::Run) {
        Release();
        return;
    }
    switch (phase) {
    case Phase::Settings: TapButton("HideSettingsPanel"); break;
    case Phase::Lost: TapButton("Retry"); break;
    case Phase::Won: PlayWon(); break;
    case Phase::Dominos: PlayDominos(); break;
    case Phase::Finale: PlayFinale(); break;
    case Phase::Start: PlayStart(); break;
    case Phase::Run: Steer(); break;
    case Phase::None: break;
    }
}

} // namespace pip
