#pragma once
// The publisher's game-event service as the game sees it: a game started
// (with an optional level name the game never passes) and a game finished
// with a score. Nothing comes back.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/event_log.h"

namespace eng {

class PublisherSink {
public:
    virtual ~PublisherSink() = default;
    virtual void GameStarted(const std::optional<std::string>& level = std::nullopt) = 0;
    virtual void GameFinished(float score) = 0;
};

// Writes {"service":"publisher","event":"game_started"} (with "level" only
// when one is given) and {"service":"publisher","event":"game_finished","score":...}.
class JsonLinePublisherSink : public PublisherSink {
public:
    explicit JsonLinePublisherSink(EventLog& log) : log_(log) {}
    void GameStarted(const std::optional<std::string>& level = std::nullopt) override;
    void GameFinished(float score) override;

private:
    EventLog& log_;
};

class RecordingPublisherSink : public PublisherSink {
public:
    struct Call {
        bool started = false; // otherwise game finished
        std::optional<std::string> level;
        float score = 0;
        bool operator==(const Call&) const = default;
    };

    void GameStarted(const std::optional<std::string>& level = std::nullopt) override {
        calls.push_back({true, level, 0});
    }
    void GameFinished(float score) override { calls.push_back({false, std::nullopt, score}); }
    std::vector<Call> calls;
};

} // namespace eng
