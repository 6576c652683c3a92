// The controller with nothing above it: what it has to tell the floors above
// (the level to show, the track to build, the runner to stop, the panel's
// moment) reaches them as the game's events, in the order of the level.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/time/frame_loop.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_events.h"
#include "game/flow/slow_mo_manager.h"

namespace pip {
namespace {

constexpr float kFrame = 1 / 60.f;

// Every event of the hub that the controller raises, as one line each.
struct Journal {
    std::vector<std::string> lines;
    explicit Journal(GameEvents& hub) {
        hub.onLevelNumber += [this](int level) { lines.push_back("level " + std::to_string(level)); };
        hub.onTrackWanted += [this](eng::Object* generator, int length) {
            lines.push_back("track " + std::to_string(length) + " from " + (generator ? generator->name() : "nobody"));
        };
        hub.onStageMoney += [this](double money) { lines.push_back("stage money " + std::to_string(int(money))); };
        hub.onFailure += [this] { lines.push_back("failure"); };
        hub.onRunnerStopped += [this](eng::Object* player) { lines.push_back("stop " + player->name()); };
        hub.onLevelLost += [this] { lines.push_back("lost"); };
    }
};

TEST(ControllerEvents, TheLevelsNewsGoesUpInItsOrderAndOnlyFromTheLiveController) {
    eng::World w;
    GameEvents* hub = nullptr;
    GameController* gc = nullptr;
    eng::Object* player = nullptr;
    {
        eng::World::BuildScope scope(w);
        eng::Object* root = w.CreateObject("Scene");
        hub = &w.CreateObject("GameEvents", root)->AddComponent<GameEvents>();
        eng::Object* generator = w.CreateObject("LevelGenerator", root);
        eng::Object* rig = w.CreateObject("Runner", root);
        player = w.CreateObject("Player", rig);
        eng::Object* slowMo = w.CreateObject("SlowMo", root);
        gc = &w.CreateObject("GameController", root)->AddComponent<GameController>();
        gc->currentLevel = 1;
        gc->levelGenerator = generator;
        gc->player = player;
        gc->slowMoManager = &slowMo->AddComponent<SlowMoManager>();
        // A second controller of the same load raises nothing.
        w.CreateObject("Duplicate", root)->AddComponent<GameController>().levelGenerator = generator;
        w.Awaken(root);
    }
    ASSERT_EQ(&GameEvents::Of(w), hub) << "the scene's hub, before and after it awoke";
    Journal journal(*hub);

    eng::RunFrame(w, kFrame);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"level 1", "track 5 from LevelGenerator"}));

    journal.lines.clear();
    gc->StartGame();
    gc->isGameOver = true;
    for (int f = 0; f < 60 * 4 && player->activeSelf(); ++f) eng::RunFrame(w, kFrame);
    ASSERT_FALSE(player->activeSelf()) << "the runner is taken out of play";
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"stage money 0", "failure", "stop Player"}));
    for (int f = 0; f < 60 * 4; ++f) eng::RunFrame(w, kFrame);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"stage money 0", "failure", "stop Player", "lost"}));

    journal.lines.clear();
    gc->NextLevel();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"level 2"}));
}

TEST(ControllerEvents, AWorldWithoutAHubGetsOneAndTheNewsStillTravels) {
    eng::World w;
    GameEvents& made = GameEvents::Of(w);
    EXPECT_EQ(&GameEvents::Of(w), &made) << "asked again, the same hub";
    int shown = 0;
    made.onLevelNumber += [&](int level) { shown = level; };
    auto& gc = w.CreateObject("GameController")->AddComponent<GameController>();
    gc.currentLevel = 7;
    eng::RunFrame(w, kFrame);
    EXPECT_EQ(shown, 7);

    // No interface listens: the gauges have no answer.
    EXPECT_FALSE(made.InterfaceListens());
    EXPECT_EQ(made.BrainScale(), std::nullopt);
    EXPECT_EQ(made.TapGaugeFull(), std::nullopt);
}

} // namespace
} // namespace pip
