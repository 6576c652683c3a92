#include "app/input_log.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace pip {

namespace {

// FNV-1a over the frame lines: a log cut short or edited by hand fails it.
uint64_t Fnv(uint64_t h, const std::string& s) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string FrameLine(const FrameInput& f) {
    char flags[6] = {'-', '-', '-', 0, 0, 0};
    if (f.down) flags[0] = 'd';
    if (f.held) flags[1] = 'h';
    if (f.up) flags[2] = 'u';
    // Focus changes pause the game: written only where they happen, so the
    // lines of every other frame read as they always did.
    if (f.focusLost || f.focusGained) {
        flags[3] = f.focusLost ? 'l' : '-';
        flags[4] = f.focusGained ? 'g' : '-';
    }
    char buf[128];
    // %a writes floats exactly, so a replay gets bit-identical frame times.
    std::snprintf(buf, sizeof buf, "f %a %a %a %s", static_cast<double>(f.dt), static_cast<double>(f.pointer.x),
                  static_cast<double>(f.pointer.y), flags);
    return buf;
}

} // namespace

bool WriteInputLog(const std::string& path, const InputLog& log, std::string& error) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) {
            error = "cannot write " + path;
            return false;
        }
        out << "pipdash-replay " << InputLog::kVersion << "\n";
        char head[256];
        std::snprintf(head, sizeof head, "seed %" PRIu64 " frame-time %a levels %d end-segment %s", log.seed,
                      static_cast<double>(log.frameTime), log.levels,
                      log.endSegment.empty() ? "-" : log.endSegment.c_str());
        out << head << "\n";
        uint64_t h = 1469598103934665603ull;
        for (const auto& p : log.prefs) {
            std::string line = p.isInt ? "pref i " + p.key + " " + std::to_string(p.intValue) : "pref s " + p.key + " " + p.text;
            h = Fnv(h, line);
            out << line << "\n";
        }
        for (const FrameInput& f : log.frames) {
            const std::string line = FrameLine(f);
            h = Fnv(h, line);
            out << line << "\n";
        }
        out << "end " << log.frames.size() << " " << std::hex << h << "\n";
        if (!out.flush()) {
            error = "cannot write " + path;
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<InputLog> ReadInputLog(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read replay " + path;
        return std::nullopt;
    }
    std::string line;
    std::string magic;
    int version = 0;
    if (!std::getline(in, line) || !(std::istringstream(line) >> magic >> version) || magic != "pipdash-replay") {
        error = path + " is not a pipdash replay";
        return std::nullopt;
    }
    if (version != InputLog::kVersion) {
        error = path + " is a replay of version " + std::to_string(version) + "; this build plays version " +
                std::to_string(InputLog::kVersion);
        return std::nullopt;
    }
    InputLog log;
    {
        if (!std::getline(in, line)) {
            error = path + " is damaged: no header";
            return std::nullopt;
        }
        char seg[64] = {0};
        double ft = 0;
        if (std::sscanf(line.c_str(), "seed %" SCNu64 " frame-time %la levels %d end-segment %63s", &log.seed, &ft,
                        &log.levels, seg) != 4) {
            error = path + " is damaged: bad header";
            return std::nullopt;
        }
        log.frameTime = static_cast<float>(ft);
        log.endSegment = std::string(seg) == "-" ? "" : seg;
    }
    uint64_t h = 1469598103934665603ull;
    bool ended = false;
    int lineNo = 2;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.rfind("end ", 0) == 0) {
            size_t count = 0;
            uint64_t sum = 0;
            if (std::sscanf(line.c_str(), "end %zu %" SCNx64, &count, &sum) != 2 || count != log.frames.size() ||
                sum != h) {
                error = path + " is damaged: its frames do not match its checksum";
                return std::nullopt;
            }
            ended = true;
            break;
        }
        if (line.rfind("pref ", 0) == 0) {
            std::istringstream ls(line.substr(5));
            std::string kind;
            InputLog::Pref p;
            ls >> kind >> p.key;
            if (kind == "i" && (ls >> p.intValue)) {
                p.isInt = true;
            } else if (kind == "s") {
                p.isInt = false;
                const size_t at = line.find(' ', 7 + p.key.size());
                p.text = at == std::string::npos ? "" : line.substr(at + 1);
            } else {
                error = path + " is damaged at line " + std::to_string(lineNo);
                return std::nullopt;
            }
            h = Fnv(h, line);
            log.prefs.push_back(p);
            continue;
        }
        double dt, x, y;
        char flags[6] = {0};
        if (std::sscanf(line.c_str(), "f %la %la %la %5s", &dt, &x, &y, flags) != 4) {
            error = path + " is damaged at line " + std::to_string(lineNo);
            return std::nullopt;
        }
        FrameInput f;
        f.dt = static_cast<float>(dt);
        f.pointer = {static_cast<float>(x), static_cast<float>(y)};
        f.down = flags[0] == 'd';
        f.held = flags[1] == 'h';
        f.up = flags[2] == 'u';
        f.focusLost = flags[3] == 'l';
        f.focusGained = flags[3] != 0 && flags[4] == 'g';
        h = Fnv(h, line);
        log.frames.push_back(f);
    }
    if (!ended) {
        error = path + " is damaged: it ends before its last line";
        return std::nullopt;
    }
    return log;
}

void RecordingInputBackend::BeginFrame(eng::InputState& state) {
    inner_.BeginFrame(state);
    FrameInput f;
    f.dt = nextDt_;
    f.pointer = state.pointerPosition;
    f.down = state.pointerDown;
    f.held = state.pointerHeld;
    f.up = state.pointerUp;
    f.focusLost = state.focusLost;
    f.focusGained = state.focusGained;
    log_.frames.push_back(f);
}

void ReplayInputBackend::BeginFrame(eng::InputState& state) {
    if (Finished()) {
        state.pointerDown = state.pointerUp = false;
        return;
    }
    const FrameInput& f = log_.frames[next_++];
    state.pointerPosition = f.pointer;
    state.pointerDown = f.down;
    state.pointerHeld = f.held;
    state.pointerUp = f.up;
    state.focusLost = f.focusLost;
    state.focusGained = f.focusGained;
    state.touches.clear();
    if (f.held || f.up) {
        eng::Touch t;
        t.position = f.pointer;
        t.phase = f.down ? eng::TouchPhase::Began : f.up ? eng::TouchPhase::Ended : eng::TouchPhase::Moved;
        state.touches.push_back(t);
    }
}

} // namespace pip
