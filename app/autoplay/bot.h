#pragma once
// The autoplay bot plays as a person does: after every frame it looks at
// what the screen shows (eng::ScreenView: the things in the camera's frame
// and the interface as drawn) and queues the next frames' pointer events in
// the scripted input backend, as a finger would. It reads nothing else of
// the game: no field, no hidden text, nothing the camera does not show. If
// the camera loses the runner the bot has nothing to steer by.
//
// What it sees decides what it does: the settings card is closed, a lost
// level retried, the luck wheel stopped and its winnings claimed, a domino
// tile picked by the numbers shown, a finale's gauge tapped up, the start
// screen tapped, and in the run the runner swerved along the best line it
// sees ahead. How it does each is its player style (player_kind.h): how late
// it reacts, how long it looks at the tiles, how fast its finger moves.
// With chaos on, random taps and drags interrupt it now and then.
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/autoplay/player_kind.h"
#include "app/autoplay/sight_planner.h"
#include "app/autoplay/tile_reader.h"
#include "engine/core/random.h"

namespace eng {
class ScriptedInputBackend;
struct ScreenView;
} // namespace eng

namespace pip {

struct BotOptions {
    PlayerStyle style;
    uint64_t seed = 1;                 // the player's own whims: delays, finger speeds
    std::optional<uint64_t> chaosSeed; // random pointer noise on top of the play
};

class Bot {
public:
    // A human-like pause before each interface tap.
    static constexpr float kButtonPauseSeconds = 0.35f;
    // The wheel is stopped on its best zone; waiting longer than this stops it anywhere.
    static constexpr float kWheelPatienceSeconds = 6.0f;
    // The distracted player's breaks, in seconds of running into a level.
    static constexpr float kSettingsBreakAt = 4.0f;
    static constexpr float kFocusBreakAt = 12.0f;

    Bot(eng::ScriptedInputBackend& input, BotOptions options);

    // The player takes in the whole frame this often (the track ahead, the
    // chain); between looks it follows the runner and the interface only,
    // and acts on what it last took in. Its reaction time is longer than
    // the gap, so the looks it skips are ones it would not have acted on yet.
    static constexpr float kLookSeconds = 0.05f;

    // Whether the frame about to be seen, realSeconds long, is one the
    // player looks at whole (else a view of the runner and the interface will do).
    bool WillLook(float realSeconds) const { return now_ + realSeconds >= nextLookAt_; }
    // How far from the camera the player's eye takes in the drawn things,
    // in world units. Running, steering, tapping an interface, it rests on
    // the ground just ahead: the slices it plans over end some 22 units past
    // the runner, with the camera about 10 behind it. What lies farther is
    // no longer weighed (a gate 40 units on no longer decides whether the
    // button before it is worth the detour). Reading a domino chain, which
    // may run on farther, it takes in the whole frame.
    static constexpr float kNearAttention = 50.0f;
    // What the next frame's view must take in (0: the whole frame).
    float Attention() const { return phase_ == Phase::Dominos ? 0.0f : kNearAttention; }
    // Whether a view taken in at Attention() serves this frame: not once its
    // interface shows the tiles (the chain is read then), which is seen again whole.
    bool NearViewServes(const eng::ScreenView& view) const { return PhaseOf(view) != Phase::Dominos; }

    // Decides the next frames' input from this frame's view; realSeconds is
    // the frame's length on the player's own clock. looked: the view is
    // whole (see WillLook); a view of only the runner and the interface
    // otherwise.
    void AfterFrame(const eng::ScreenView& view, float realSeconds, bool looked = true);

    // Seconds since the runner was last seen in a run (0 while it is in view).
    float runnerUnseenSeconds() const { return unseen_; }

private:
    enum class Phase : uint8_t { None, Settings, Lost, Won, Dominos, Finale, Start, Run };

    Phase PhaseOf(const eng::ScreenView& view) const;
    void EnterPhase(Phase phase);
    void Release();
    void Tap(glm::vec2 p);
    // A tap at p after the player's pause (at most one waits at a time).
    void TapSoon(glm::vec2 p, float delay);
    void PlayWon(const eng::ScreenView& view);
    void PlayDominos(const eng::ScreenView& view, float dt);
    void PlayFinale(const eng::ScreenView& view);
    void PlayRun(const eng::ScreenView& view, float dt);
    bool Distracted(const eng::ScreenView& view);
    void Steer(const eng::ScreenView& view, float dt);
    bool Chaos(const eng::ScreenView& view);

    eng::ScriptedInputBackend& input_;
    BotOptions options_;
    eng::Random whims_;
    SightPlanner planner_;
    double now_ = 0.0; // the player's clock
    double nextLookAt_ = 0.0;
    bool looked_ = true;      // this frame's view is whole
    float sinceLook_ = 0.0f;  // seconds since the plan was last made
    Phase phase_ = Phase::None;
    double phaseStart_ = 0.0;
    std::optional<std::pair<double, glm::vec2>> pendingTap_;
    double lastTapAt_ = -1e9;
    bool held_ = false;
    glm::vec2 pointer_{0.0f};
    glm::vec2 screen_{540.0f, 960.0f};

    // The level in hand (from one start screen to the next).
    float runSeconds_ = 0.0f;
    bool settingsBreakTaken_ = false;
    bool focusBreakTaken_ = false;
    double settingsUntil_ = -1.0;
    double unfocusedUntil_ = -1.0;
    bool wheelStopped_ = false;
    double wheelStoppedAt_ = 0.0;
    int tilesSeen_ = -1;
    std::optional<int> chainEnd_;       // the number at the end of the chain, as last seen
    std::optional<SeenTile> lastPick_;  // the tile tapped last, until the tiles change
    std::vector<std::pair<int, int>> refused_; // tiles tapped and still standing, by their numbers
    double tileDecideAt_ = 0.0;
    double nextFinaleTapAt_ = 0.0;

    // Steering: what it saw last, what it learned of the drag, what it decided when.
    std::optional<glm::vec3> lastRunner_;
    float unseen_ = 0.0f;
    float speed_ = 6.0f;
    float unitsPerPixel_ = 0.01f;
    float lastMovePixels_ = 0.0f;
    float pendingPixels_ = 0.0f;
    float strokeSpeed_ = 0.0f; // pixels a second of the stroke in hand
    struct Decision {
        double at;
        glm::vec3 target;
    };
    std::deque<Decision> decisions_;
    std::optional<glm::vec3> aim_; // the aim as it has settled

    // Chaos: frames left of the current disturbance, and where its drag goes.
    eng::Random chaosRandom_;
    int chaosFrames_ = 0;
    glm::vec2 chaosVelocity_{0.0f};
    float chaosCooldown_ = 0.0f;
};

} // namespace pip
