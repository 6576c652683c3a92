/*
 * Turns each analytics call into one event-log line, with the progression status written as a
 * lowercase word; the result of Append is dropped, so a failed write is not reported to the
 * caller.
 */
#include "engine/platform/analytics_sink.h"

namespace eng {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
    }
    return "unknown";
}

void JsonLineAnalyticsSink::Initialize() {
    log_.Append({{"service", "analytics"}, {"event", "initialize"}});
}

void JsonLineAnalyticsSink::Progression(ProgressionStatus status, const std::string& name) {
    log_.Append({{"service", "analytics"}, {"event", "progression"}, {"status", ProgressionStatusName(status)},
                 {"name", name}});
}

} // namespace eng
