/*
 * Turns each game event into one JSON object and appends it to the referenced event log, which
 * must outlive the sink.
 */
#include "engine/platform/publisher_sink.h"

namespace eng {

void JsonLinePublisherSink::GameStarted(const std::optional<std::string>& level) {
    nlohmann::ordered_json fields{{"service", "publisher"}, {"event", "game_started"}};
    if (level) fields["level"] = *level;
    log_.Append(fields);
}

void JsonLinePublisherSink::GameFinished(float score) {
    log_.Append({{"service", "publisher"}, {"event", "game_finished"}, {"score", score}});
}

} // namespace eng
