#include "game/analytics/game_analytics_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/platform/analytics_sink.h"

namespace pip {

eng::Handle<GameAnalyticsManager> GameAnalyticsManager::instance;

void GameAnalyticsManager::Awake() {
    // The first reporter outlives the scene, so the service is started and
    // the launch reported once per run of the app, not with every level; the
    // copy each reload brings removes itself.
    if (instance.Get() != nullptr) {
        eng::Log::Line(" GA Singletone Error");
        world().Destroy(&object());
        return;
    }
    instance = this;
    world().DontDestroyOnLoad(&object());
}

void GameAnalyticsManager::Start() {
    // A removed copy still gets its first frame before the end of the frame.
    if (instance.Get() != this) return;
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
