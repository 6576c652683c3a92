#pragma once
// Command line of the pipdash executable.
#include <cstdint>
#include <optional>
#include <string>

namespace pip {

struct Options {
    bool headless = false;
    bool fullscreen = false;
    bool autoplay = false;
    bool checkFinite = false;   // fail the run at the first NaN or infinite transform
    bool checkScreen = false;   // fail the run at the first frame a player could not read
    std::string player = "quick"; // the bot's kind of player (app/autoplay/player_kind.h)
    int fromLevel = 0;          // > 0: each load plays the next level from this one on, won or lost
    std::optional<uint64_t> chaosSeed; // the bot adds random taps and drags
    bool printHash = false;
    bool timeStart = false;     // print how long the first frame took to reach the screen
    bool help = false;
    uint64_t seed = 1;
    bool seedGiven = false;
    int frames = -1;            // stop after this many frames (-1: run until quit)
    int levels = -1;            // stop after this many finished levels (-1: no limit)
    float frameTime = 1.0f / 60.0f; // real seconds per frame in headless runs
    bool frameTimeGiven = false;    // windowed runs step by frameTime too, as fast as they draw
    std::optional<float> at;    // screenshot time in seconds of game time
    std::string screenshot;
    std::string record;
    std::string replay;
    std::string report;
    std::string dataDir;
    std::string assetsDir;
    std::string endSegment;     // "" (scene's choice) or "finale"
    int width = 540;
    int height = 960;
};

// A person's game: a window, no script of frames, times or recorded input,
// no bot. Everything else must repeat run after run.
bool IsPersonsGame(const Options& o);
// The seed a launch plays with: the one asked for, a fresh one (given) for a
// person's game, 1 for every other run.
uint64_t LaunchSeed(const Options& o, uint64_t fresh);

// Parses argv; on a bad option returns nullopt and writes the reason to `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

} // namespace pip
