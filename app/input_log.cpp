/*
 * Saves a run's input as a text log and feeds such a log back into the frame loop. WriteInputLog
 * turns an InputLog into lines and ReadInputLog rebuilds it, checking each value as it goes; both
 * run the same hash over the same lines, so the two must change together. RecordingInputBackend
 * appends one FrameInput per frame to the log it was given, and ReplayInputBackend hands those
 * frames out again in order. Both backends hold the log by reference, so it must outlive them.
 */
#include "app/input_log.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/run_limits.h"
#include "engine/platform/preference_store.h"

namespace pip {

namespace {

// FNV-1a over every line after the version (the header, the stored values,
// the screen sizes and the frames): a log cut short, or with a seed or end
// segment edited by hand, fails it instead of replaying into another game.
uint64_t Fnv(uint64_t h, const std::string& s) {
    // Calls are chained by passing the last result back in as h. Line ends are not hashed: the
    // writer hashes each line before adding one, and ReadLine strips it.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string FrameLine(const FrameInput& f) {
    // The last byte stays 0, so flags is a terminated string of three or five letters: a press
    // reads "dh-", a frame that only gained focus "----g".
    char flags[6] = {'-', '-', '-', 0, 0, 0};
    if (f.down) flags[0] = 'd';
    if (f.held) flags[1] = 'h';
    if (f.up) flags[2] = 'u';
    // Focus changes pause the game: written only where they happen, so the
    // lines of every other frame read as they always did.
    if (f.focusLost || f.focusGained) {
        // Both places are filled together, since the reader tells lost from gained by position.
        flags[3] = f.focusLost ? 'l' : '-';
        flags[4] = f.focusGained ? 'g' : '-';
    }
    char buf[128];
    // %a writes floats exactly, so a replay gets bit-identical frame times.
    std::snprintf(buf, sizeof buf, "f %a %a %a %s", static_cast<double>(f.dt), static_cast<double>(f.pointer.x),
                  static_cast<double>(f.pointer.y), flags);
    return buf;
}

// The longest line a log of this build writes is a stored text value, which
// the preference store caps; a longer one (a device that never sends a line
// end, such as /dev/zero) is damage, not a line to keep reading into memory.
constexpr size_t kMaxLineBytes = eng::PreferenceStore::kMaxFileBytes + 256;

// End means nothing was left to read; an empty line in the middle of the file is still Read.
enum class Line { Read, End, TooLong };

// Takes characters straight from the stream buffer, so the size limit applies while the line grows
// and not after it is in memory. A last line without a line end still counts as Read.
Line ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    for (int c; (c = buffer->sbumpc()) != std::char_traits<char>::eof();) {
        if (c == '\n') return Line::Read;
        if (line.size() >= kMaxLineBytes) return Line::TooLong;
        line.push_back(static_cast<char>(c));
    }
    return line.empty() ? Line::End : Line::Read;
}

// Accepts a number only if it uses up the whole text: "540" passes, while "540px", "+540", an
// empty text or a value too large for an int fail.
bool WholeNumber(const std::string& text, int& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

// Pointer positions in window pixels: far beyond any window, and still exact in a float.
constexpr double kMaxPointer = 1e6;

// "seed <n> frame-time <s> levels <n> end-segment <name|->", each value
// checked as the command line checks it.
bool ReadHeader(const std::string& line, InputLog& log, std::string& error) {
    std::istringstream in(line);
    std::string k1, seed, k2, frameTime, k3, levels, k4, segment, extra;
    // The line must hold exactly eight words: the eighth read has to succeed and a ninth has to
    // fail.
    if (!(in >> k1 >> seed >> k2 >> frameTime >> k3 >> levels >> k4 >> segment) || (in >> extra) || k1 != "seed" ||
        k2 != "frame-time" || k3 != "levels" || k4 != "end-segment") {
        error = "expected seed, frame-time, levels and end-segment";
        return false;
    }
    if (!ParseSeed(seed, log.seed)) {
        error = "the seed must be a whole number below 2^64, not " + seed;
        return false;
    }
    // The writer prints the frame time with %a, so 1/60 arrives as 0x1.111112p-6, which strtod
    // reads exactly. The end pointer shows whether the whole word was a number.
    char* end = nullptr;
    const double ft = std::strtod(frameTime.c_str(), &end);
    if (end != frameTime.c_str() + frameTime.size() || !IsFrameTime(ft)) {
        error = "the frame time must be from " + Seconds(kMinFrameTime) + " to " + Seconds(kMaxFrameTime) +
                " seconds, not " + frameTime;
        return false;
    }
    log.frameTime = static_cast<float>(ft);
    const auto r = std::from_chars(levels.data(), levels.data() + levels.size(), log.levels);
    if (r.ec != std::errc() || r.ptr != levels.data() + levels.size() || log.levels < -1) {
        error = "levels must be a count (or -1), not " + levels;
        return false;
    }
    // An empty name is written as "-", because reading word by word could not see an empty one.
    log.endSegment = segment == "-" ? "" : segment;
    if (segment.empty() || log.endSegment.empty() != (segment == "-") || !IsEndSegmentName(log.endSegment)) {
        error = "the end segment must be finale, dominos or -, not " + segment;
        return false;
    }
    return true;
}

} // namespace

// Writes everything to a temporary file beside the target and renames it at the end, so a failed
// write leaves an earlier log at path as it was.
bool WriteInputLog(const std::string& path, const InputLog& log, std::string& error) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) {
            error = "cannot write " + path;
            return false;
        }
        // The version stays outside the checksum, so a reader can refuse another version before it
        // relies on anything else in the layout.
        out << "pipdash-replay " << InputLog::kVersion << "\n";
        char head[256];
        std::snprintf(head, sizeof head, "seed %" PRIu64 " frame-time %a levels %d end-segment %s", log.seed,
                      static_cast<double>(log.frameTime), log.levels,
                      log.endSegment.empty() ? "-" : log.endSegment.c_str());
        out << head << "\n";
        uint64_t h = Fnv(1469598103934665603ull, head);
        for (const auto& p : log.prefs) {
            // The reader takes the key as one word and the text as the rest of the line, so a key
            // must hold no space and a text no line end.
            std::string line = p.isInt ? "pref i " + p.key + " " + std::to_string(p.intValue) : "pref s " + p.key + " " + p.text;
            h = Fnv(h, line);
            out << line << "\n";
        }
        // Starts at a size no window has, so the first frame writes a screen line; after that only
        // a change does. Frames of 540x960, 540x960 and 720x1280 give two screen lines.
        glm::ivec2 screen{0};
        for (const FrameInput& f : log.frames) {
            if (f.screen != screen) {
                screen = f.screen;
                const std::string line = "screen " + std::to_string(screen.x) + " " + std::to_string(screen.y);
                h = Fnv(h, line);
                out << line << "\n";
            }
            const std::string line = FrameLine(f);
            h = Fnv(h, line);
            out << line << "\n";
        }
        // The count goes out before std::hex takes effect, so it is decimal and only the checksum
        // is hexadecimal, as the reader's format expects.
        out << "end " << log.frames.size() << " " << std::hex << h << "\n";
        // Flushing here brings out write errors such as a full disk while the old log is still in
        // place. The block then closes the stream before the rename.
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

// Returns a log only once the end line has matched both the frame count and the checksum; every
// other way out gives an error and no partial log.
std::optional<InputLog> ReadInputLog(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read replay " + path;
        return std::nullopt;
    }
    std::string line;
    std::string magic;
    int version = 0;
    int lineNo = 1;
    // Captures lineNo by reference, so the message names the line reached when it is called.
    auto tooLong = [&] {
        error = path + " is damaged: line " + std::to_string(lineNo) + " is longer than " +
                std::to_string(kMaxLineBytes) + " bytes";
        return std::nullopt;
    };
    Line got = ReadLine(in, line);
    if (got == Line::TooLong) return tooLong();
    if (got == Line::End || !(std::istringstream(line) >> magic >> version) || magic != "pipdash-replay") {
        error = path + " is not a pipdash replay";
        return std::nullopt;
    }
    // Checked before the header, so a log with another layout is reported by its version and not
    // as damaged.
    if (version != InputLog::kVersion) {
        error = path + " is a replay of version " + std::to_string(version) + "; this build plays version " +
                std::to_string(InputLog::kVersion);
        return std::nullopt;
    }
    InputLog log;
    lineNo = 2;
    got = ReadLine(in, line);
    if (got == Line::TooLong) return tooLong();
    if (got == Line::End) {
        error = path + " is damaged: no header";
        return std::nullopt;
    }
    if (!ReadHeader(line, log, error)) {
        error = path + " has a bad header: " + error;
        return std::nullopt;
    }
    uint64_t h = Fnv(1469598103934665603ull, line);
    // Frames that come before any screen line get FrameInput's default size.
    glm::ivec2 screen = FrameInput{}.screen;
    bool ended = false;
    lineNo = 2;
    for (;;) {
        got = ReadLine(in, line);
        if (got == Line::TooLong) {
            // The shared count below is not reached on this path, so the line that was too long is
            // counted here.
            ++lineNo;
            return tooLong();
        }
        if (got == Line::End) break;
        ++lineNo;
        if (line.rfind("end ", 0) == 0) {
            size_t count = 0;
            uint64_t sum = 0;
            // h covers the lines from the header up to this one; the end line itself is not part
            // of it. Reading stops here, so later text is ignored.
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
                // The key starts at index 7, after "pref s ". In "pref s skin red hat" the search
                // starts at 7 + 4 = 11, finds the space there, and the text is "red hat". Reading
                // it with >> would stop at "red".
                const size_t at = line.find(' ', 7 + p.key.size());
                p.text = at == std::string::npos ? "" : line.substr(at + 1);
            } else {
                error = path + " is damaged at line " + std::to_string(lineNo);
                return std::nullopt;
            }
            // Hashes the line as read, not one rebuilt from the parsed values, so it matches what
            // the writer hashed.
            h = Fnv(h, line);
            log.prefs.push_back(p);
            continue;
        }
        if (line.rfind("screen ", 0) == 0) {
            std::istringstream ls(line.substr(7));
            std::string ws, hs, extra;
            int w = 0, ht = 0;
            // Both sides are read as words first, so that WholeNumber can refuse "960.5", where
            // reading an int would stop at the point.
            if (!(ls >> ws >> hs) || (ls >> extra) || !WholeNumber(ws, w) || !WholeNumber(hs, ht) || w < 1 || ht < 1 ||
                w > kMaxWindowSide || ht > kMaxWindowSide) {
                error = path + " line " + std::to_string(lineNo) + ": a screen must be from 1 to " +
                        std::to_string(kMaxWindowSide) + " pixels a side";
                return std::nullopt;
            }
            screen = {w, ht};
            h = Fnv(h, line);
            continue;
        }
        double dt, x, y;
        char flags[6] = {0};
        // %5s stores at most five letters and the terminator, which just fills flags.
        if (std::sscanf(line.c_str(), "f %la %la %la %5s", &dt, &x, &y, flags) != 4) {
            error = path + " is damaged at line " + std::to_string(lineNo);
            return std::nullopt;
        }
        // Checked before the checksum can be: a frame time of inf or 2^100
        // must never reach the frame loop's step count.
        if (!IsRecordedFrameTime(dt)) {
            error = path + " line " + std::to_string(lineNo) + ": a frame time must be from 0 to " +
                    Seconds(kMaxFrameTime) + " seconds";
            return std::nullopt;
        }
        // Written as a negated "within range" so that NaN, which fails every comparison, is
        // refused too.
        if (!(std::fabs(x) <= kMaxPointer && std::fabs(y) <= kMaxPointer)) {
            error = path + " line " + std::to_string(lineNo) + ": the pointer is off any screen";
            return std::nullopt;
        }
        // Tested before the frame is added, so a log of exactly kMaxReplayFrames passes and memory
        // stays bounded.
        if (log.frames.size() >= kMaxReplayFrames) {
            error = path + " holds more than " + std::to_string(kMaxReplayFrames) + " frames, the most a replay may";
            return std::nullopt;
        }
        FrameInput f;
        f.screen = screen;
        // Nothing is lost in this narrowing for a log from WriteInputLog, whose values were floats
        // to begin with.
        f.dt = static_cast<float>(dt);
        f.pointer = {static_cast<float>(x), static_cast<float>(y)};
        f.down = flags[0] == 'd';
        f.held = flags[1] == 'h';
        f.up = flags[2] == 'u';
        f.focusLost = flags[3] == 'l';
        // A line with three flags leaves flags[3] at 0, which reads as no focus change.
        f.focusGained = flags[3] != 0 && flags[4] == 'g';
        h = Fnv(h, line);
        log.frames.push_back(f);
    }
    // The file ran out before an end line, so even frames that parsed well are refused.
    if (!ended) {
        error = path + " is damaged: it ends before its last line";
        return std::nullopt;
    }
    return log;
}

// The inner backend must fill the state first, since the frame is copied from it. SetNextFrameTime
// has to be called before this each frame, or the previous duration is recorded again.
void RecordingInputBackend::BeginFrame(eng::InputState& state) {
    inner_.BeginFrame(state);
    FrameInput f;
    f.dt = nextDt_;
    f.screen = state.screenSize;
    f.pointer = state.pointerPosition;
    f.down = state.pointerDown;
    f.held = state.pointerHeld;
    f.up = state.pointerUp;
    f.focusLost = state.focusLost;
    f.focusGained = state.focusGained;
    log_.frames.push_back(f);
}

// Moves on to the next frame, so NextFrameTime must be read before this call to get the duration
// that belongs to the same frame.
void ReplayInputBackend::BeginFrame(eng::InputState& state) {
    if (Finished()) {
        // Past the end only the press and release are cleared, so neither fires again; position,
        // held and the rest keep their last values.
        state.pointerDown = state.pointerUp = false;
        return;
    }
    const FrameInput& f = log_.frames[next_++];
    state.screenSize = f.screen;
    state.pointerPosition = f.pointer;
    state.pointerDown = f.down;
    state.pointerHeld = f.held;
    state.pointerUp = f.up;
    state.focusLost = f.focusLost;
    state.focusGained = f.focusGained;
    state.touches.clear();
    // Touches are not in the log, so one is rebuilt from the pointer. A frame with both down and
    // up counts as Began.
    if (f.held || f.up) {
        eng::Touch t;
        t.position = f.pointer;
        t.phase = f.down ? eng::TouchPhase::Began : f.up ? eng::TouchPhase::Ended : eng::TouchPhase::Moved;
        state.touches.push_back(t);
    }
}

} // namespace pip
