#pragma once
// Replays: a versioned log of the seed, every frame's real duration and the
// pointer as the frame saw it. Playing a log back feeds the same states into
// the same loop, so the run ends in the same state.
//
// Format (text, one record per line, so a damaged tail is easy to spot):
//   pipdash-replay <version>
//   seed <n> frame-time <s> levels <n> end-segment <name|->
//   pref i <key> <int> | pref s <key> <text to the end of the line>
//                                  the stored values the run started from
//   screen <w> <h>                  the window's size in pixels, before the first
//                                  frame and before each frame that saw it change
//   f <dt> <x> <y> <flags>          one line per frame; flags: d=down h=held u=up -,
//                                  then l=focus lost g=focus gained - on the frames they happen
//   end <frame count> <checksum>    FNV-1a of every line from the header on
// Every value is checked as the command line checks it (run_limits.h), and a
// log holds at most kMaxReplayFrames frames.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace pip {

struct FrameInput {
    float dt = 0.0f;
    // The pointer is in the window's pixels, and the interface lays out to
    // the window: a replay needs the size each frame saw.
    glm::ivec2 screen{540, 960};
    glm::vec2 pointer{0.0f};
    bool down = false, held = false, up = false;
    bool focusLost = false, focusGained = false;
};

struct InputLog {
    static constexpr int kVersion = 2; // 2: the header inside the checksum, the screen size
    uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    int levels = -1;
    std::string endSegment;
    struct Pref {
        std::string key;
        bool isInt = true;
        int32_t intValue = 0;
        std::string text;
    };
    std::vector<Pref> prefs;
    std::vector<FrameInput> frames;
};

bool WriteInputLog(const std::string& path, const InputLog& log, std::string& error);
// Refuses logs of another version, damaged or truncated logs, with a message.
std::optional<InputLog> ReadInputLog(const std::string& path, std::string& error);

// Records what another backend produced each frame.
class RecordingInputBackend : public eng::InputBackend {
public:
    explicit RecordingInputBackend(eng::InputBackend& inner, InputLog& log) : inner_(inner), log_(log) {}
    void SetNextFrameTime(float dt) { nextDt_ = dt; }
    void BeginFrame(eng::InputState& state) override;

private:
    eng::InputBackend& inner_;
    InputLog& log_;
    float nextDt_ = 0.0f;
};

// Plays a log's pointer states back, frame by frame.
class ReplayInputBackend : public eng::InputBackend {
public:
    explicit ReplayInputBackend(const InputLog& log) : log_(log) {}
    bool Finished() const { return next_ >= log_.frames.size(); }
    float NextFrameTime() const { return Finished() ? 0.0f : log_.frames[next_].dt; }
    void BeginFrame(eng::InputState& state) override;

private:
    const InputLog& log_;
    size_t next_ = 0;
};

} // namespace pip
