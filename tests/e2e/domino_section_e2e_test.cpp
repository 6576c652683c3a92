// One domino section in a played level, from entry to resumed run: the runner
// meets the section's trigger through physics, stops and thinks, the panel
// comes up, the player taps the real tiles on screen (one wrong, then the
// three that fit), the runner celebrates and runs on at full speed with side
// movement.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "game/flow/game_events.h"
#include "engine/ui/ui_system.h"
#include "tests/game_dominos/domino_scene.h"
#include "tests/game_runner/controller_scene.h"

namespace pip {
namespace {

constexpr float kSectionZ = 30.0f;

struct PlayedLevel : test::ControllerScene {
    eng::UiSystem uiSystem{world};
    test::DominoPanel panel;
    test::Section section;

    PlayedLevel() : test::ControllerScene(8.0f) {
        const glm::ivec2 window(540, 960);
        input.SetScreenSize(window);
        world.input.screenSize = window;
        test::BuildDominoSet(world, test::SetStartingWith("1_2", {"2_3", "3_4", "4_5"}));
        // The panel's interface takes over from the plain one the runner
        // scene made: the generator finds the object named "UIManager" first.
        ui->object().SetName("OldUIManager");
        panel = test::BuildPanel(world);
        UIManager& u = *panel.ui;
        u.progressImage = gauge;
        u.gameOverLostPanel = lostPanel;
        u.gameOverWonPanel = wonPanel;
        dominosPanel = panel.panel;
        pc->uIManager = &u;
        controller->uIManager = &u;
        ui = &u;

        section = test::BuildSection(world, 0, 4, {0, 0, kSectionZ});
        physics.TriggerBox(section.generatorObject, {8, 4, 1});
    }

    test::Tile* TileWith(const std::string& id) {
        for (test::Tile& t : panel.tiles)
            if (t.text->object().name() == id) return &t;
        return nullptr;
    }
};

TEST(DominoSectionEndToEnd, EntryPanelThreeTapsCelebrationAndTheRunResumes) {
    PlayedLevel level;
    level.follower->canMoveSideWays = true;
    level.StartPlay();
    level.Frames(1);
    // Swerve a little to see the runner brought back to the centre line:
    // 50 pixels of a window 540 wide are 100 of the interface's 1080.
    level.input.Down({300, 200});
    level.Frames(1);
    level.input.Move({350, 200});
    level.Frames(1);
    level.input.Up({350, 200});
    level.Frames(1);
    ASSERT_NEAR(level.SideOffset(), 1.0f, 1e-4f);

    eng::LogCapture log;
    for (int f = 0; f < 600 && log.Count("Player Entered") == 0; ++f) level.Frames(1);
    ASSERT_EQ(log.Count("Player Entered"), 1);
    EXPECT_NEAR(level.rig->transform().position().z, kSectionZ, 1.0f);
    EXPECT_FLOAT_EQ(level.follower->speed, 0);
    EXPECT_FALSE(level.follower->canMoveSideWays);
    EXPECT_EQ(level.ui->currentDominoTrackScript.Get(), level.section.generator);

    level.Seconds(1.85f);
    ASSERT_TRUE(level.panel.panel->activeInHierarchy());
    EXPECT_NEAR(level.SideOffset(), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(level.follower->speed, 2.0f);

    const MissingPartGenerator& g = *level.section.generator;
    // A tile that does not follow the standing 1_2 is refused and stays.
    test::Tile* wrong = level.TileWith("3_4");
    ASSERT_NE(wrong, nullptr);
    test::TapTile(level.world, level.input, *wrong);
    EXPECT_EQ(log.Count("Wrong id: 3_4"), 1);
    EXPECT_TRUE(wrong->tile->activeSelf());

    for (const char* id : {"2_3", "3_4", "4_5"}) {
        test::Tile* tile = level.TileWith(id);
        ASSERT_NE(tile, nullptr) << id;
        test::TapTile(level.world, level.input, *tile);
        EXPECT_FALSE(tile->tile->activeSelf()) << id;
    }
    for (const auto& piece : g.InstantiatedDominos) EXPECT_TRUE(piece->activeSelf());
    EXPECT_EQ(log.Count("Vaild Move"), 3);

    // Celebration: stopped, then the panel goes and the run resumes.
    EXPECT_FLOAT_EQ(level.follower->speed, 0);
    EXPECT_TRUE(level.animator->GetBool("Victory"));
    level.Seconds(2.05f);
    EXPECT_FALSE(level.panel.panel->activeSelf());
    EXPECT_FLOAT_EQ(level.follower->speed, 8.0f);
    EXPECT_TRUE(level.follower->canMoveSideWays);
    const float z = level.rig->transform().position().z;
    level.Seconds(1.0f);
    EXPECT_NEAR(level.rig->transform().position().z - z, 8.0f, 0.2f);
    level.input.Down({300, 200});
    level.Frames(1);
    level.input.Move({325, 200});
    level.Frames(1);
    EXPECT_NEAR(level.SideOffset(), 0.5f, 1e-4f);
    EXPECT_FALSE(level.controller->isGameOver);
    // The panel does not come back on its own.
    level.Seconds(2.0f);
    EXPECT_FALSE(level.panel.panel->activeSelf());
}

// A player who does not finish in time: the runner creeps past the section's
// end with one tile taken. The section lets it go at once: the panel (caption
// and the two tiles left) goes, full speed and steering come back, the game
// camera is live again, and there is no celebration and no brain gain.
TEST(DominoSectionEndToEnd, CreepingPastTheEndUnfinishedGivesTheRunBackWithoutACelebration) {
    PlayedLevel level;
    eng::Object* end = level.world.CreateObject("End", level.section.generatorObject);
    end->transform().SetLocalPosition({0, 0, 6});
    level.section.generator->End = end;
    int completions = 0;
    GameEvents::current->onExsitDominosPuzzle.Subscribe([&] { ++completions; });
    level.StartPlay();

    eng::LogCapture log;
    for (int f = 0; f < 600 && log.Count("Player Entered") == 0; ++f) level.Frames(1);
    ASSERT_EQ(log.Count("Player Entered"), 1);
    level.Seconds(1.85f);
    ASSERT_TRUE(level.panel.panel->activeInHierarchy());
    test::Tile* first = level.TileWith("2_3");
    ASSERT_NE(first, nullptr);
    test::TapTile(level.world, level.input, *first);
    ASSERT_EQ(log.Count("Vaild Move"), 1);
    level.Seconds(1.2f); // the brain scale's rise lands
    const float brain = level.panel.brainScale->fillAmount();
    EXPECT_TRUE(level.camPuzzle->priority > level.camGame->priority);

    // Creeping at a quarter of 8 a second, the end 6 past the trigger.
    for (int f = 0; f < 600 && log.Count("Left the section unfinished") == 0; ++f) level.Frames(1);
    ASSERT_EQ(log.Count("Left the section unfinished"), 1);
    EXPECT_GT(level.rig->transform().position().z, end->transform().position().z);
    EXPECT_FALSE(level.panel.panel->activeSelf());
    EXPECT_FLOAT_EQ(level.follower->speed, 8.0f);
    EXPECT_TRUE(level.follower->canMoveSideWays);
    EXPECT_TRUE(level.camGame->priority > level.camPuzzle->priority);
    EXPECT_FALSE(level.animator->GetBool("Victory"));
    level.Seconds(2.5f);
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(level.panel.brainScale->fillAmount(), brain, 1e-5f);
    EXPECT_FALSE(level.panel.panel->activeSelf());
    EXPECT_FLOAT_EQ(level.follower->speed, 8.0f) << "no celebration stops the runner later";
    EXPECT_EQ(log.Count("Left the section unfinished"), 1);
    EXPECT_FALSE(level.controller->isGameOver);
}

} // namespace
} // namespace pip
