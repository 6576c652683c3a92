#include "engine/platform/event_log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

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

bool EventLog::Append(const nlohmann::ordered_json& fields) {
    if (path_.empty()) return false;
    // Opened on first use and again after a failure, so a folder that appears
    // later (or a disk that frees up) starts receiving events.
    if (!file_) {
        file_ = std::fopen(path_.c_str(), "a");
        if (!file_) {
            Fail("cannot open");
            return false;
        }
    }
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = UtcNow();
    for (auto& [key, value] : fields.items())
        if (key != "time") line[key] = value;
    // Replacement instead of an exception: a name with broken UTF-8 must not
    // take the game down with it.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
    ok = std::fflush(file_) == 0 && ok;
    if (!ok) {
        Fail("cannot write");
        std::fclose(file_);
        file_ = nullptr;
    }
    if (ok) PersistSavedFiles();
    return ok;
}

} // namespace eng
