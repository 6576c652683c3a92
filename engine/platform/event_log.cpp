#include "engine/platform/event_log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

#include "engine/core/log.h"
#include "engine/platform/web_storage.h"

namespace eng {

namespace {

std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

} // namespace

EventLog::~EventLog() {
    if (file_) std::fclose(file_);
}

void EventLog::Fail(const std::string& what) {
    if (toldFailure_) return;
    toldFailure_ = true;
    Log::Warn("event log: " + what + " " + path_ + ": " + std::strerror(errno) + "; events are dropped");
}

// A write cut short (a full disk, a kill) leaves a last line without its end;
// the next event written straight after it would make one unparsable line of
// two. The torn piece gets its line end, so it stays one bad line and every
// complete event before and after it still parses.
void EventLog::EndTornLine() {
    struct stat st {};
    // Only a file has a tail to mend; a device (or /dev/full in tests) has none.
    if (::fstat(::fileno(file_), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return;
    if (std::fseek(file_, -1, SEEK_END) != 0) return;
    const int last = std::fgetc(file_);
    // C asks for a seek between reading and writing a stream.
    std::fseek(file_, 0, SEEK_END);
    if (last == EOF || last == '\n') return;
    Log::Warn("event log: " + path_ + " ended in a torn line; new events start on the next line");
    std::fputc('\n', file_);
    std::fflush(file_);
}

bool EventLog::Open() {
    file_ = std::fopen(path_.c_str(), "a+");
    if (!file_) {
        Fail("cannot open");
        return false;
    }
    EndTornLine();
    struct stat st {};
    // A device has no size to bound (and cannot be renamed away).
    size_ = ::fstat(::fileno(file_), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<long>(st.st_size) : -1;
    return true;
}

// Called before each line, so a file is never cut inside a line and the older
// file always ends whole. A single line longer than the bound still goes in
// (into a file of its own): dropping events is worse than an oversized file.
void EventLog::MakeRoomFor(size_t bytes) {
    if (boundGivenUp_ || size_ <= 0 || size_ + static_cast<long>(bytes) <= maxBytes_) return;
    std::fclose(file_);
    file_ = nullptr;
    if (std::rename(path_.c_str(), OlderPath().c_str()) != 0) {
        // Events still go on being written to the full file; only the bound is
        // lost, for this run: trying again would reopen the file at every line.
        boundGivenUp_ = true;
        Log::Warn("event log: cannot move " + path_ + " aside: " + std::strerror(errno) + "; it grows past its bound");
    }
}

bool EventLog::Append(const nlohmann::ordered_json& fields) {
    if (path_.empty()) return false;
    // Opened on first use and again after a failure, so a folder that appears
    // later (or a disk that frees up) starts receiving events.
    if (!file_ && !Open()) return false;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = UtcNow();
    for (auto& [key, value] : fields.items())
        if (key != "time") line[key] = value;
    // Replacement instead of an exception: a name with broken UTF-8 must not
    // take the game down with it.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    MakeRoomFor(text.size());
    if (!file_ && !Open()) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
    ok = std::fflush(file_) == 0 && ok;
    if (!ok) {
        Fail("cannot write");
        std::fclose(file_);
        file_ = nullptr;
    }
    if (ok) {
        size_ += static_cast<long>(text.size());
        PersistSavedFiles();
    }
    return ok;
}

} // namespace eng
