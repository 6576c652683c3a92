// The publisher's event log of one won level collected through the wheel, as
// a run leaves it in the data folder.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/event_log.h"
#include "tests/game_ui/ui_scene.h"

namespace pip::test {
namespace {

// Plays one level from load through win, wheel and reload with a real log file behind the
// publisher sink, then parses that file line by line. The play sits in its own scope, so scene,
// sink and log are gone before the file is read.
TEST(WonLevelEvents, FinishedOnceThenStartedTwiceAtTheReload) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("pipdash_events_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / eng::EventLog::kFileName).string();
    {
        eng::EventLog log(path);
        eng::JsonLinePublisherSink sink(log);
        UiScene scene;
        // Declared after the sink, the scene is destroyed first, so this pointer stays valid for
        // its whole life.
        scene.world.services.Set<eng::PublisherSink>(&sink);
        scene.Load();
        scene.ui().TapToStartClicked();
        Advance(scene.world, 2.0f);
        scene.ledger().AddStageMoney(30);
        scene.ui().ShowGameWonPanel();
        scene.ui().isLuckWheelClicked = true;
        scene.ui().LuckWheelClikced();
        scene.ui().AddWheelScore();
        Advance(scene.world, 1.2f + 3.7f); // the product's moment, then the jump
        ASSERT_EQ(scene.loads, 2);
    }
    std::ifstream in(path);
    std::vector<std::string> events;
    std::vector<float> scores;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        EXPECT_EQ(j.at("service"), "publisher");
        EXPECT_TRUE(j.contains("time"));
        EXPECT_FALSE(j.contains("level"));
        events.push_back(j.at("event"));
        if (j.contains("score")) scores.push_back(j.at("score"));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"game_started", "game_finished", "game_started", "game_started"}));
    // One entry means just one of the four events carries a score; it is 100 although 30 coins
    // were added.
    EXPECT_EQ(scores, std::vector<float>{100.0f});
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace pip::test
