#pragma once
// What --autoplay, --player, --report, --chaos, --check-finite and
// --check-screen add to a run, for both drivers: the player's view of each
// frame (worked out from the camera and the interface, drawn or not), the
// bot that plays by it, the screen checks made on it, the level watch and
// the run report, the per-frame NaN check and the guard against a level that
// never ends. The driver calls AfterFrame after every frame and Finish once.
#include <chrono>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "app/autoplay/level_watch.h"
#include "app/autoplay/run_report.h"
#include "app/autoplay/screen_checks.h"
#include "app/options.h"
#include "engine/render/screen_view.h"

namespace eng {
class ScriptedInputBackend;
class World;
} // namespace eng

namespace pip {

class Bot;

class AutoplaySession {
public:
    // A load that has run this long (real seconds of the game's clock) is
    // stuck: a good player finishes a level in well under a minute.
    static constexpr double kStuckSeconds = 300.0;
    // The bot loses a level to the camera when the runner has been out of
    // its view this long when the level is lost.
    static constexpr float kUnseenSeconds = 0.5f;

    // input: where the bot's events go (unused without autoplay).
    AutoplaySession(eng::World& world, eng::ScriptedInputBackend& input, const Options& options);
    ~AutoplaySession();

    static bool Wanted(const Options& o) {
        return o.autoplay || !o.report.empty() || o.checkFinite || o.checkScreen;
    }

    // The framebuffer's size, when it differs from the window's (texts are measured in its pixels).
    void SetDrawableSize(glm::ivec2 size) { drawable_ = size; }

    // False, with the reason in error, when the run must stop as failed.
    // screenBreach tells a failed screen check apart (the windowed run keeps
    // a picture of that frame).
    bool AfterFrame(std::string& error);
    bool screenBreached() const { return !report_.screenBreach.empty(); }
    // Writes the report when one was asked for.
    bool Finish(std::string& error);

private:
    eng::World& world_;
    Options options_;
    RunReport report_;
    LevelWatch watch_;
    std::unique_ptr<Bot> bot_;
    ScreenChecks checks_;
    eng::ScreenView view_;
    glm::ivec2 drawable_{0, 0};
    std::chrono::steady_clock::time_point started_;
};

} // namespace pip
