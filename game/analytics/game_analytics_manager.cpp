#include "game/analytics/game_analytics_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/platform/analytics_sink.h"

namespace pip {

eng::Handle<GameAnalyticsManager> GameAnalyticsManager::instance;

void GameAnalyticsManager::Awake() {
    // A second reporter stays alive and unregistered: it still says "Game
    // Launched" on its own first frame, like the first one.
    if (instance.Get() != nullptr) {
        eng::Log::Line(" GA Singletone Error");
        return;
    }
    instance = this;
}

void GameAnalyticsManager::Start() {
    auto* sink = world().services.Get<eng::AnalyticsSink>();
    if (!sink) return;
    sink->Initialize();
    sink->Progression(eng::ProgressionStatus::Start, "Game Launched");
}

void GameAnalyticsManager::ReportEventFail(const std::string& eventName) {
    if (auto* sink = world().services.Get<eng::AnalyticsSink>())
        sink->Progression(eng::ProgressionStatus::Fail, eventName);
}

void GameAnalyticsManager::ReportEventComplete(const std::string& eventName) {
    if (auto* sink = world().services.Get<eng::AnalyticsSink>())
        sink->Progression(eng::ProgressionStatus::Complete, eventName);
}

ENG_REGISTER_COMPONENT(GameAnalyticsManager, 0) {}

} // namespace pip
