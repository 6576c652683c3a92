#pragma once
// The ranges of the run's numbers, shared by the command line and the replay
// reader: a replay is refused for any value the command line would refuse.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pip {

// Real seconds per frame: below a tenth of a millisecond a run of any game
// length takes millions of frames; above a second the physics would take 50
// steps per frame to catch up.
inline constexpr double kMinFrameTime = 1e-4;
inline constexpr double kMaxFrameTime = 1.0;
// An hour of game time is far beyond any level; a screenshot time past it is a mistake.
inline constexpr double kMaxAtSeconds = 3600.0;
// The longest replay (and recording): 500,000 frames, over two hours at 60
// frames a second; it replays in seconds in a release build and in a few
// minutes under the sanitizers.
inline constexpr size_t kMaxReplayFrames = 500000;
// Wider than any screen and than the textures GL ES must support.
inline constexpr int kMaxWindowSide = 16384;

inline bool IsFrameTime(double s) { return std::isfinite(s) && s >= kMinFrameTime && s <= kMaxFrameTime; }
// A recorded frame also holds the live frames of a windowed run, which may be
// as short as the clock can tell (even 0) and at most a frame time.
inline bool IsRecordedFrameTime(double s) { return std::isfinite(s) && s >= 0.0 && s <= kMaxFrameTime; }
inline bool IsAtSeconds(double s) { return std::isfinite(s) && s >= 0.0 && s <= kMaxAtSeconds; }
inline bool IsEndSegmentName(std::string_view s) { return s.empty() || s == "finale" || s == "dominos"; }

// Whole decimal digits only (no sign, no spaces, no hex), within 64 bits.
inline bool ParseSeed(std::string_view text, uint64_t& seed) {
    if (text.empty()) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), seed);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

} // namespace pip
