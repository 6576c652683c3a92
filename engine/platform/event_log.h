#pragma once
// An append-only file of events, one JSON object per line, each line flushed
// as it is written so a crash loses at most the event being written. A torn
// last line left by such a crash is ended before the first new event.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class EventLog {
public:
    static constexpr const char* kFileName = "events.jsonl";

    EventLog() = default;
    explicit EventLog(std::string path) : path_(std::move(path)) {}
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Writes {"time": <UTC, ISO 8601 with milliseconds>, ...fields} on one
    // line. Returns false when the line could not be written; the failure is
    // said once in the log and the caller carries on as if it had worked.
    bool Append(const nlohmann::ordered_json& fields);

    const std::string& Path() const { return path_; }

private:
    void Fail(const std::string& what);
    void EndTornLine();

    std::string path_;
    std::FILE* file_ = nullptr;
    bool toldFailure_ = false;
};

} // namespace eng
