#pragma once
// An append-only file of events, one JSON object per line, each line flushed
// as it is written so a crash loses at most the event being written. A torn
// last line left by such a crash is ended before the first new event.
//
// A player who plays for years must not fill the disk (or, on the page, the
// browser's storage quota) with it: once the file would pass its size bound it
// becomes "<name>.1", replacing the one before, and a new file starts. What is
// kept is therefore at most about twice the bound, the newest events always.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class EventLog {
public:
    static constexpr const char* kFileName = "events.jsonl";
    // About 12,000 events: a few years of a daily player's levels.
    static constexpr long kDefaultMaxBytes = 1 << 20;

    EventLog() = default;
    explicit EventLog(std::string path, long maxBytes = kDefaultMaxBytes)
        : path_(std::move(path)), maxBytes_(maxBytes) {}
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Writes {"time": <UTC, ISO 8601 with milliseconds>, ...fields} on one
    // line. Returns false when the line could not be written; the failure is
    // said once in the log and the caller carries on as if it had worked.
    bool Append(const nlohmann::ordered_json& fields);

    const std::string& Path() const { return path_; }
    // Where the older events go when the file reaches its bound.
    std::string OlderPath() const { return path_ + ".1"; }

private:
    void Fail(const std::string& what);
    void EndTornLine();
    bool Open();
    void MakeRoomFor(size_t bytes);

    std::string path_;
    long maxBytes_ = kDefaultMaxBytes;
    long size_ = 0; // of the open file, kept as lines are written
    std::FILE* file_ = nullptr;
    bool toldFailure_ = false;
    bool boundGivenUp_ = false; // the file could not be moved aside: said once
};

} // namespace eng
