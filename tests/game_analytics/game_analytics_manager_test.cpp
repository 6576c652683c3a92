// The analytics reporter: one registered instance, "Game Launched" from every
// reporter's first frame, and a reload's reporter taking over once the old
// one is gone.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/analytics_sink.h"
#include "engine/time/frame_loop.h"
#include "game/analytics/game_analytics_manager.h"

namespace pip {
namespace {

using Call = eng::RecordingAnalyticsSink::Call;
const Call kInit{true, eng::ProgressionStatus::Start, ""};
const Call kLaunched{false, eng::ProgressionStatus::Start, "Game Launched"};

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

TEST_F(GameAnalyticsManagerTest, EachReporterStartsTheServiceAndSaysLaunched) {
    eng::LogCapture log;
    auto& first = world.CreateObject("A")->AddComponent<GameAnalyticsManager>();
    auto& second = world.CreateObject("B")->AddComponent<GameAnalyticsManager>();
    EXPECT_EQ(GameAnalyticsManager::instance.Get(), &first);
    EXPECT_EQ(log.Count(" GA Singletone Error"), 1);
    eng::RunFrame(world, 1.0f / 60);
    // The unregistered one stays alive and reports like the first.
    EXPECT_TRUE(second.object().activeSelf());
    EXPECT_EQ(sink.calls, (std::vector<Call>{kInit, kLaunched, kInit, kLaunched}));
}

TEST_F(GameAnalyticsManagerTest, AReloadedSceneReportsLaunchedAgain) {
    ASSERT_TRUE(world.LoadSceneNow(0));
    eng::RunFrame(world, 1.0f / 60);
    const eng::Handle<GameAnalyticsManager> first = GameAnalyticsManager::instance;
    ASSERT_NE(first.Get(), nullptr);
    world.LoadScene(0);
    eng::RunFrames(world, 2, 1.0f / 60);
    // The old reporter went with its scene; the new one registered in its place.
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_NE(GameAnalyticsManager::instance.Get(), nullptr);
    EXPECT_EQ(sink.calls, (std::vector<Call>{kInit, kLaunched, kInit, kLaunched}));
}

TEST_F(GameAnalyticsManagerTest, CompleteAndFailCarryTheirName) {
    auto& reporter = world.CreateObject("A")->AddComponent<GameAnalyticsManager>();
    reporter.ReportEventComplete("Level 3");
    reporter.ReportEventFail("Level 4");
    EXPECT_EQ(sink.calls, (std::vector<Call>{{false, eng::ProgressionStatus::Complete, "Level 3"},
                                              {false, eng::ProgressionStatus::Fail, "Level 4"}}));
}

} // namespace
} // namespace pip
