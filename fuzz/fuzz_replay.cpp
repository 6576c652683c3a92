// Feeds arbitrary bytes to the replay reader as a recording: it either refuses
// the file with a message or answers a log whose every value the command line
// would take, and which writes out and reads back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/input_log.h"
#include "app/run_limits.h"

namespace fs = std::filesystem;

namespace {

bool Same(const pip::InputLog& a, const pip::InputLog& b) {
    if (a.seed != b.seed || a.frameTime != b.frameTime || a.levels != b.levels || a.endSegment != b.endSegment ||
        a.prefs.size() != b.prefs.size() || a.frames.size() != b.frames.size())
        return false;
    for (size_t i = 0; i < a.frames.size(); ++i) {
        const pip::FrameInput &x = a.frames[i], &y = b.frames[i];
        if (x.dt != y.dt || x.screen != y.screen || x.pointer != y.pointer || x.down != y.down || x.held != y.held || x.up != y.up) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("pipdash-fuzz-replay-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    const std::string file = (dir / "run.log").string();
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        if (!f) return 0;
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::string error;
    auto log = pip::ReadInputLog(file, error);
    if (!log) {
        if (error.empty()) __builtin_trap(); // a refusal always says why
        return 0;
    }
    if (!pip::IsFrameTime(log->frameTime) || !pip::IsEndSegmentName(log->endSegment) || log->levels < -1 ||
        log->frames.size() > pip::kMaxReplayFrames)
        __builtin_trap();
    for (const pip::FrameInput& f : log->frames)
        if (!pip::IsRecordedFrameTime(f.dt) || !std::isfinite(f.pointer.x) || !std::isfinite(f.pointer.y) ||
            f.screen.x < 1 || f.screen.y < 1 || f.screen.x > pip::kMaxWindowSide || f.screen.y > pip::kMaxWindowSide)
            __builtin_trap();
    const std::string again = (dir / "again.log").string();
    if (!pip::WriteInputLog(again, *log, error)) return 0;
    auto reread = pip::ReadInputLog(again, error);
    if (!reread || !Same(*log, *reread)) __builtin_trap();
    return 0;
}
