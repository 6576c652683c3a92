/*
 * Turns the command line into an Options value, or into an error message when something in it
 * cannot be used. ParseOptions walks the arguments once, checking each value as it is read, and
 * then CheckCombinations refuses options that do not go together. LaunchSeed works on the finished
 * Options and uses IsPersonsGame to decide whether the run gets a fresh seed or a repeatable one.
 */
#include "app/options.h"

#include "app/autoplay/player_kind.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/run_limits.h"

namespace pip {

// One string literal, so the caller must not free it. Its defaults and option names are typed by
// hand and must be kept in step with ParseOptions.
const char* UsageText() {
    return "usage: pipdash [options]\n"
           "  --headless            run without a window (null renderer, no sound device)\n"
           "  --fullscreen          open the window full screen\n"
           "  --size WxH            window size (default 540x960)\n"
           "  --frames N            stop after N frames\n"
           "  --levels N            stop after N finished levels\n"
           "  --seed N              seed of the shared random source (default: a new one for\n"
           "                        each windowed game a person plays, 1 for every other run)\n"
           "  --frame-time S        real seconds per frame (default 1/60); a window given\n"
           "                        one steps by it as fast as it draws\n"
           "  --autoplay            a bot plays the game through the pointer\n"
           "  --player KIND         the bot plays as a quick, slow, literal or distracted\n"
           "                        player (default quick; implies --autoplay)\n"
           "  --chaos SEED          the bot adds random taps and drags (soak runs)\n"
           "  --check-screen        fail at the first frame a player could not read (runner\n"
           "                        out of frame, a text cut off, a prompt out of its moment,\n"
           "                        the won panel's money not what was credited)\n"
           "  --from-level N        each load plays the next level from N on, won or lost\n"
           "  --check-finite        fail at the first transform that is not a finite number\n"
           "  --report FILE         write a JSON report of the run at the end\n"
           "  --record FILE         record seed, frame times and input to FILE\n"
           "  --replay FILE         play back a recording\n"
           "  --print-hash          print the final state hash\n"
           "  --time-start          print how long the process took to present its first\n"
           "                        frame, and its steps (with --frames 1: a start's cost)\n"
           "  --screenshot FILE     save a PNG of the last frame (or of the frame at --at)\n"
           "  --at SECONDS          take the screenshot at this game time and stop\n"
           "  --data-dir DIR        where preferences and event logs go\n"
           "  --assets DIR          load the scene and templates from DIR (default: ../share/pipdash\n"
           "                        beside the executable, then the build tree unless\n"
           "                        PIPDASH_NO_BUILD_TREE=1 is set)\n"
           "  --end-segment KIND    end every track with the character's finale (finale)\n"
           "                        or the domino finale and dance (dominos)\n"
           "  --help                this text\n"
           "Escape or closing the window quits.\n";
}

namespace {

// Reads a whole text as one number and fails if anything is left over. On failure out may already
// have changed, so callers must give up and not use it.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    // Decided at compile time, so each number type gets only its own branch.
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            const std::string str(s);
            // std::stod throws when there is no number or it is out of range, which the catch
            // turns into false. It also stops quietly at the first odd character: "1.5s" gives
            // used = 3 against a size of 4 and is refused.
            const double d = std::stod(str, &used);
            // "nan" and "inf" parse; no run can use them.
            if (used != str.size() || !std::isfinite(d)) return false;
            out = static_cast<T>(d);
            return true;
        } catch (...) {
            return false;
        }
    } else {
        // Takes no leading space or plus sign, and reports a value too large for the type as an
        // error. For "12x" out becomes 12, yet the end check returns false.
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    }
}

// Formats limits for error messages. %g drops trailing zeros, so 0.5 reads "0.5" where
// std::to_string would give "0.500000".
std::string Text(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", seconds);
    return buf;
}

// Options that would be taken and then quietly do nothing are refused: a
// headless run has no picture to save, and a replay's seed, frame times, end
// segment, input and length are the recording's own.
bool CheckCombinations(const Options& o, const std::vector<std::string_view>& given, std::string& error) {
    if (!o.replay.empty()) {
        static constexpr std::string_view kDecidedByReplay[] = {
            "--frames", "--levels", "--at", "--screenshot", "--seed", "--frame-time", "--end-segment",
            "--record", "--autoplay", "--chaos", "--size", "--fullscreen"};
        // Compares the options as typed, not the values in o, so one that merely repeats a default
        // is refused as well.
        for (std::string_view a : given)
            for (std::string_view d : kDecidedByReplay)
                if (a == d) {
                    error = "--replay plays the recording as it was (its seed, frame times and length); it cannot be "
                            "used with " + std::string(d);
                    return false;
                }
    }
    if (o.timeStart && (o.headless || !o.replay.empty())) {
        error = "--time-start times the first frame on screen; it needs a window";
        return false;
    }
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs a window; it cannot be used with --headless";
        return false;
    }
    // ReadInputLog refuses a log with more frames than this, so a longer recording could not be
    // played back. A negative count, meaning no limit, passes.
    if (!o.record.empty() && o.frames > static_cast<int>(kMaxReplayFrames)) {
        error = "--record holds at most " + std::to_string(kMaxReplayFrames) + " frames; --frames asks for more";
        return false;
    }
    return true;
}

} // namespace

// True for a windowed game with no replay, bot, frame limit or screenshot time. ParseOptions
// refuses negative counts, so frames below 0 means --frames was not given; --frames 0 does count
// as a limit.
bool IsPersonsGame(const Options& o) {
    return !o.headless && o.replay.empty() && o.frames < 0 && !o.at && !o.autoplay;
}

uint64_t LaunchSeed(const Options& o, uint64_t fresh) {
    // A seed from the command line wins even in a person's game. seedGiven is needed because the
    // value alone cannot tell a typed seed from the default. With --seed 7 the result is 7, with
    // no options it is fresh, and with only --headless it is the default in o.seed.
    if (o.seedGiven) return o.seed;
    return IsPersonsGame(o) ? fresh : o.seed;
}

// error must be empty on entry: many branches below keep a message that is already there, so old
// text would be shown in place of the right one. An option given twice keeps its last value.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    std::vector<std::string_view> given;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Only option words land here, since value() skips past the values. "--record --seed"
        // therefore records to a file named "--seed" and does not count as giving a seed.
        given.push_back(a);
        // Takes the next argument and moves i onto it, so the loop's own step then lands on the
        // next option. For "--frames 10" at i = 1 it reads argv[2], and the loop goes on at 3.
        // Call it at most once per option.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--print-hash") o.printHash = true;
        else if (a == "--time-start") o.timeStart = true;
        else if (a == "--check-finite") o.checkFinite = true;
        else if (a == "--check-screen") o.checkScreen = true;
        else if (a == "--player") {
            // Unlike the options below, this replaces the "needs a value" message, so a missing
            // kind also gets the list of kinds.
            if (!value(v) || !ParsePlayerKind(v)) {
                error = "--player takes quick, slow, literal or distracted";
                return std::nullopt;
            }
            o.player = std::string(v);
            // A player kind means nothing without the bot, so it turns the bot on, which also
            // makes IsPersonsGame false.
            o.autoplay = true;
        } else if (a == "--from-level") {
            // When the value is missing, value() has already set error and that message is kept.
            // When the value is there but bad, error is still empty and the specific text is used.
            // The numeric options below do the same.
            if (!value(v) || !ParseNumber(v, o.fromLevel) || o.fromLevel < 1) { error = error.empty() ? "--from-level needs a level number" : error; return std::nullopt; }
        }
        else if (a == "--chaos") {
            // Read into a local first, so chaosSeed is set only from a seed that parsed in full.
            uint64_t seed = 0;
            if (!value(v) || !ParseSeed(v, seed)) { error = error.empty() ? "--chaos needs a seed" : error; return std::nullopt; }
            o.chaosSeed = seed;
        }
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--frames") {
            // Zero is accepted; only a negative count is refused.
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0) { error = error.empty() ? "--frames needs a count" : error; return std::nullopt; }
        } else if (a == "--levels") {
            if (!value(v) || !ParseNumber(v, o.levels) || o.levels < 0) { error = error.empty() ? "--levels needs a count" : error; return std::nullopt; }
        } else if (a == "--seed") {
            if (!value(v) || !ParseSeed(v, o.seed)) { error = error.empty() ? "--seed needs a whole number below 2^64" : error; return std::nullopt; }
            o.seedGiven = true;
        } else if (a == "--frame-time") {
            // The range is checked on the double, before it is narrowed to a float.
            double s = 0;
            if (!value(v) || !ParseNumber(v, s) || !IsFrameTime(s)) {
                error = error.empty() ? "--frame-time needs seconds from " + Text(kMinFrameTime) + " to " + Text(kMaxFrameTime) : error;
                return std::nullopt;
            }
            o.frameTime = static_cast<float>(s);
            // Kept apart from the value, since giving the default frame time by hand is not the
            // same as giving none.
            o.frameTimeGiven = true;
        } else if (a == "--at") {
            double t = 0;
            if (!value(v) || !ParseNumber(v, t) || !IsAtSeconds(t)) {
                error = error.empty() ? "--at needs seconds from 0 to " + Text(kMaxAtSeconds) : error;
                return std::nullopt;
            }
            o.at = static_cast<float>(t);
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            // Splits at the first x: "540x960" gives "540" and "960". In "540x960x2" the height
            // would be "960x2", which ParseNumber refuses.
            const size_t x = v.find('x');
            if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), o.width) ||
                !ParseNumber(v.substr(x + 1), o.height) || o.width <= 0 || o.height <= 0 || o.width > kMaxWindowSide ||
                o.height > kMaxWindowSide) {
                error = "--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxWindowSide);
                return std::nullopt;
            }
        } else if (a == "--screenshot" || a == "--record" || a == "--replay" || a == "--report" ||
                   a == "--data-dir" || a == "--assets" || a == "--end-segment") {
            // These share one branch because their values are plain text. Paths are not opened or
            // checked here, so a bad one shows up only when it is used.
            if (!value(v)) return std::nullopt;
            std::string s(v);
            if (a == "--screenshot") o.screenshot = s;
            else if (a == "--record") o.record = s;
            else if (a == "--replay") o.replay = s;
            else if (a == "--report") o.report = s;
            else if (a == "--data-dir") o.dataDir = s;
            else if (a == "--assets") o.assetsDir = s;
            else {
                // The empty name stands for no end segment in a replay header, so an empty
                // argument has to be refused separately here.
                if (s.empty() || !IsEndSegmentName(s)) {
                    error = "--end-segment takes finale or dominos";
                    return std::nullopt;
                }
                o.endSegment = s;
            }
        } else {
            // A stray word without dashes ends up here too, as there are no positional arguments.
            error = "unknown option " + std::string(a);
            return std::nullopt;
        }
    }
    // Runs after the whole line has been read, so the order in which options were typed makes no
    // difference.
    if (!CheckCombinations(o, given, error)) return std::nullopt;
    return o;
}

} // namespace pip
