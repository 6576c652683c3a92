#pragma once
// The autoplay bot: after every frame it looks at the game (panels, flags,
// the route ahead, the tiles) and queues the next frame's pointer events in
// the scripted input backend, exactly as a finger would reach the game. It
// never calls a game operation: buttons are tapped at the centre of their
// rectangles and the interface's hit-testing decides.
//
// Each frame it does the first of these that applies: close the settings
// panel, retry a lost level, stop the luck wheel and collect a won one, pick
// the fitting domino tile, tap a finale's gauge up, tap to start, swerve.
// With chaos on, random taps and drags interrupt it now and then.
#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "app/autoplay/lane_planner.h"
#include "app/autoplay/screen_taps.h"
#include "engine/core/handle.h"
#include "engine/core/random.h"

namespace eng {
class ScriptedInputBackend;
class World;
} // namespace eng

namespace pip {

class LevelWatch;

struct BotOptions {
    std::optional<uint64_t> chaosSeed; // random pointer noise on top of the play
};

class Bot {
public:
    // Seconds between two finale taps: 10 a second, well above the six that
    // outrun the gauge's fall.
    static constexpr float kFinaleTapSeconds = 0.1f;
    // A human-like pause before each interface tap.
    static constexpr float kButtonPauseSeconds = 0.35f;
    // The wheel is stopped on its best zone; waiting longer than this stops it anywhere.
    static constexpr float kWheelPatienceSeconds = 6.0f;

    Bot(eng::World& world, eng::ScriptedInputBackend& input, LevelWatch* watch, BotOptions options = {});

    // Decides the next frame's input; call after each frame.
    void AfterFrame();

private:
    enum class Phase : uint8_t { None, Settings, Lost, Won, Dominos, Finale, Start, Run };

    Phase CurrentPhase();
    eng::Object* Player();
    void Release();
    void Tap(glm::vec2 p);
    // Taps the button bound to `operation` once the pause has passed; false
    // when no such button is up.
    bool TapButton(const char* operation);
    void PlayWon();
    void PlayDominos();
    void PlayFinale();
    void PlayStart();
    void Steer();
    bool Chaos();

    eng::World& world_;
    eng::ScriptedInputBackend& input_;
    LevelWatch* watch_;
    BotOptions options_;
    LanePlanner planner_;
    ButtonIndex buttons_;
    eng::Handle<eng::Object> player_;
    int seenLoads_ = -1;
    Phase phase_ = Phase::None;
    float phaseSeconds_ = 0.0f; // unscaled, since the phase began
    float sinceTap_ = 1e9f;
    bool held_ = false;
    glm::vec2 pointer_{0.0f};
    bool wheelStopped_ = false;
    int bestZone_ = 0; // the best multiplier the wheel has swung through so far
    // Chaos: frames left of the current disturbance, and where its drag goes.
    eng::Random chaosRandom_;
    int chaosFrames_ = 0;
    glm::vec2 chaosVelocity_{0.0f};
    float chaosCooldown_ = 0.0f;
};

} // namespace pip
