#pragma once
// The service game code plays feedback sets through
// (world.services.Get<FeedbackPlayer>()). It honours no setting: the game
// decides whether vibration is on before it asks. The real player is
// FeedbackPlayerSystem (feedback_player_system.h); tests install the
// recording one.
#include <string>
#include <vector>

#include "engine/platform/haptics.h"

namespace eng {

class FeedbackPlayer {
public:
    virtual ~FeedbackPlayer() = default;
    virtual void Play(const FeedbackSet& set) = 0;
};

class RecordingFeedbackPlayer : public FeedbackPlayer {
public:
    void Play(const FeedbackSet& set) override {
        played.push_back(set.name);
        sets.push_back(set);
    }
    std::vector<std::string> played; // the sets' names, in order
    std::vector<FeedbackSet> sets;
};

} // namespace eng
