#pragma once
// What --autoplay, --report, --chaos and --check-finite add to a run, for
// both drivers: the bot (when autoplay is on), the level watch and the run
// report, the per-frame NaN check and the guard against a level that never
// ends. The driver calls AfterFrame after every frame and Finish once.
#include <chrono>
#include <memory>
#include <string>

#include "app/autoplay/level_watch.h"
#include "app/autoplay/run_report.h"
#include "app/options.h"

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

    // input: where the bot's events go (unused without autoplay).
    AutoplaySession(eng::World& world, eng::ScriptedInputBackend& input, const Options& options);
    ~AutoplaySession();

    static bool Wanted(const Options& o) { return o.autoplay || !o.report.empty() || o.checkFinite; }

    // False, with the reason in error, when the run must stop as failed.
    bool AfterFrame(std::string& error);
    // Writes the report when one was asked for.
    bool Finish(std::string& error);

private:
    eng::World& world_;
    Options options_;
    RunReport report_;
    LevelWatch watch_;
    std::unique_ptr<Bot> bot_;
    std::chrono::steady_clock::time_point started_;
};

} // namespace pip
