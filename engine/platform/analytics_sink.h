#pragma once
// The analytics service as the game sees it: start it, then report
// progression events. Nothing comes back.
#include <string>
#include <vector>

#include "engine/platform/event_log.h"

namespace eng {

enum class ProgressionStatus { Start, Complete, Fail };

const char* ProgressionStatusName(ProgressionStatus status);

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Initialize() = 0;
    virtual void Progression(ProgressionStatus status, const std::string& name) = 0;
};

// Writes each call as a line of the event log:
// {"service":"analytics","event":"initialize"} and
// {"service":"analytics","event":"progression","status":"start","name":...}.
class JsonLineAnalyticsSink : public AnalyticsSink {
public:
    explicit JsonLineAnalyticsSink(EventLog& log) : log_(log) {}
    void Initialize() override;
    void Progression(ProgressionStatus status, const std::string& name) override;

private:
    EventLog& log_;
};

class RecordingAnalyticsSink : public AnalyticsSink {
public:
    struct Call {
        bool initialize = false; // otherwise a progression event
        ProgressionStatus status = ProgressionStatus::Start;
        std::string name;
        bool operator==(const Call&) const = default;
    };

    void Initialize() override { calls.push_back({true, ProgressionStatus::Start, {}}); }
    void Progression(ProgressionStatus status, const std::string& name) override {
        calls.push_back({false, status, name});
    }
    std::vector<Call> calls;
};

} // namespace eng
