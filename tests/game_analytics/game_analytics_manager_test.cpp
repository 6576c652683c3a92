// The analytics reporter: one instance that survives reloads, and the
// service started and "Game Launched" said once per run, however many levels
// are loaded.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/analytics_sink.h"
#include "engine/time/frame_loop.h"
#include "game/analytics/game_analytics_manager.h"

namespace pip {
namespace {

using Call = eng::RecordingAnalyticsSink::Call;
// Calls are compared as whole values. The first field separates starting the service from
// reporting an event, so kInit and kLaunched differ in it as well as in the name.
const Call kInit{true, eng::ProgressionStatus::Start, ""};
const Call kLaunched{false, eng::ProgressionStatus::Start, "Game Launched"};

// Registers the recording sink as the world's analytics service before any reporter exists, and
// makes every scene load bring a fresh reporter, as a reloaded level would.
class GameAnalyticsManagerTest : public ::testing::Test {
protected:
    GameAnalyticsManagerTest() {
        world.services.Set<eng::AnalyticsSink>(&sink);
        world.SetSceneLoader([](eng::World& w, int) {
            w.CreateObject("Analytics")->AddComponent<GameAnalyticsManager>();
            return true;
        });
    }
    eng::World world;
    eng::RecordingAnalyticsSink sink;
};

TEST_F(GameAnalyticsManagerTest, OnlyTheFirstReporterStartsTheServiceAndSaysLaunched) {
    eng::LogCapture log;
    auto& first = world.CreateObject("A")->AddComponent<GameAnalyticsManager>();
    // Kept as a handle, because this object is destroyed during the frame below and a reference
    // would dangle.
    const eng::Handle<eng::Object> second = world.CreateObject("B")->AddComponent<GameAnalyticsManager>().object().handle();
    EXPECT_EQ(GameAnalyticsManager::instance.Get(), &first);
    // The clash is noticed as soon as the second component is added, before any frame runs.
    EXPECT_EQ(log.Count(" GA Singletone Error"), 1);
    eng::RunFrame(world, 1.0f / 60);
    EXPECT_EQ(second.Get(), nullptr) << "the second reporter removes itself";
    EXPECT_EQ(sink.calls, (std::vector<Call>{kInit, kLaunched}));
}

TEST_F(GameAnalyticsManagerTest, ReloadsKeepTheFirstReporterAndReportTheLaunchOnce) {
    ASSERT_TRUE(world.LoadSceneNow(0));
    eng::RunFrame(world, 1.0f / 60);
    const eng::Handle<GameAnalyticsManager> first = GameAnalyticsManager::instance;
    ASSERT_NE(first.Get(), nullptr);
    // Two frames follow each request, so the load is done and the extra reporter it brings has
    // removed itself before the next round.
    for (int level = 0; level < 5; ++level) {
        world.LoadScene(0);
        eng::RunFrames(world, 2, 1.0f / 60);
    }
    EXPECT_EQ(GameAnalyticsManager::instance.Get(), first.Get()) << "the first reporter lives on";
    EXPECT_EQ(world.FindObjectsOfType<GameAnalyticsManager>(true).size(), 1u) << "each reload's copy is gone";
    EXPECT_EQ(sink.calls, (std::vector<Call>{kInit, kLaunched}));
}

TEST_F(GameAnalyticsManagerTest, CompleteAndFailCarryTheirName) {
    auto& reporter = world.CreateObject("A")->AddComponent<GameAnalyticsManager>();
    reporter.ReportEventComplete("Level 3");
    reporter.ReportEventFail("Level 4");
    // No frame has run, so neither the service start nor the launch is in the list; only the two
    // direct reports are.
    EXPECT_EQ(sink.calls, (std::vector<Call>{{false, eng::ProgressionStatus::Complete, "Level 3"},
                                              {false, eng::ProgressionStatus::Fail, "Level 4"}}));
}

} // namespace
} // namespace pip
