#pragma once
// The interface's reports to the publisher's game-event service: a level
// started, a level finished with its outcome. The publisher reads the
// finished score as the outcome, so a lost level must not read as a won one.
#include "engine/core/world.h"
#include "engine/platform/publisher_sink.h"

namespace pip {

constexpr float kWonScore = 100.0f;
constexpr float kLostScore = 0.0f;

inline void ReportGameStarted(eng::World* world) {
    if (!world) return;
    if (auto* p = world->services.Get<eng::PublisherSink>()) p->GameStarted();
}

inline void ReportGameFinished(eng::World* world, float score) {
    if (!world) return;
    if (auto* p = world->services.Get<eng::PublisherSink>()) p->GameFinished(score);
}

} // namespace pip
