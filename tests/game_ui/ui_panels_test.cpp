// The screens through one level: first frame, tap to start, end panels,
// settings pause, reloads and the jump to the next level, with the
// publisher's reports at each step.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/flow/slow_mo_manager.h"
#include "game/ui/back_button.h"
#include "tests/game_ui/ui_scene.h"

namespace pip::test {
namespace {

using Call = eng::RecordingPublisherSink::Call;
const Call kStarted{true, std::nullopt, 0.0f};
Call Finished(float score) { return {false, std::nullopt, score}; }

class UiPanelsTest : public ::testing::Test {
protected:
    UiScene scene;
};

TEST_F(UiPanelsTest, FirstFrameOfAFreshInstall) {
    eng::LogCapture log;
    scene.Load();
    UIManager& ui = scene.ui();
    EXPECT_EQ(ui.money.Get()->text, "0");
    EXPECT_EQ(ui.currentLevelText.Get()->text, "Level 1");
    EXPECT_EQ(log.Count("Now Level : 1"), 1);
    EXPECT_FALSE(scene.Obj(ui.gameOverLostPanel).activeSelf());
    EXPECT_TRUE(scene.Obj(ui.tapToStart).activeSelf());
    EXPECT_TRUE(scene.publisher.calls.empty());
}

TEST_F(UiPanelsTest, FirstFrameShowsTheStoredTotalInPlainForm) {
    scene.prefs.SetString("score", "1234567.5");
    scene.Load();
    EXPECT_EQ(scene.ui().money.Get()->text, "1234567.5");
}

TEST_F(UiPanelsTest, TapToStartStartsPlayAndReportsOnce) {
    scene.Load();
    UIManager& ui = scene.ui();
    scene.Obj(ui.BrainScaleGO).SetActive(false);
    ui.TapToStartClicked();
    EXPECT_FALSE(scene.Obj(ui.tapToStart).activeSelf());
    EXPECT_FALSE(scene.Obj(ui.rateButton).activeSelf());
    EXPECT_TRUE(scene.Obj(ui.BrainScaleGO).activeSelf());
    EXPECT_EQ(ui.money.Get()->text, "0 ");
    EXPECT_EQ(scene.publisher.calls, std::vector<Call>{kStarted});
    Advance(scene.world, 1.6f);
    EXPECT_TRUE(scene.flow().isGameStarted);
    // A second tap reaches StartGame, which ignores it, but still reports.
    ui.TapToStartClicked();
    EXPECT_EQ(scene.publisher.calls, (std::vector<Call>{kStarted, kStarted}));
}

TEST_F(UiPanelsTest, EitherEndPanelClearsThePlayDisplayAndReportsEachShowing) {
    struct Case {
        const char* name;
        void (UIManager::*show)();
        bool won;
        float score; // reported with game-finished: a loss is no success
    };
    const Case cases[] = {{"won", &UIManager::ShowGameWonPanel, true, 100.0f},
                          {"lost", &UIManager::ShowGameOverPanel, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene s;
        s.Load();
        UIManager& ui = s.ui();
        s.Obj(ui.gameOverLostPanel).SetActive(false);
        ui.ShowStreakUI();
        ui.streakText.Get()->text = "x3";
        (ui.*c.show)();
        EXPECT_FALSE(s.Obj(ui.AllStartsUI).activeSelf());
        EXPECT_FALSE(s.Obj(ui.currentLevelText).activeSelf());
        EXPECT_FALSE(s.Obj(ui.progressImage).activeSelf());
        EXPECT_FALSE(s.Obj(ui.progressHolder).activeSelf());
        EXPECT_FALSE(s.Obj(ui.streakIcon).activeSelf());
        EXPECT_FALSE(s.Obj(ui.handIcon).activeSelf());
        EXPECT_EQ(ui.streakText.Get()->text, "");
        EXPECT_EQ(s.Obj(ui.gameOverWonPanel).activeSelf(), c.won);
        EXPECT_EQ(s.Obj(ui.gameOverLostPanel).activeSelf(), !c.won);
        // ShowStreakUI hid the brain scale; re-show it and check the panel leaves it.
        s.Obj(ui.BrainScaleGO).SetActive(true);
        (ui.*c.show)();
        EXPECT_TRUE(s.Obj(ui.BrainScaleGO).activeSelf());
        EXPECT_EQ(s.publisher.calls, (std::vector<Call>{Finished(c.score), Finished(c.score)}));
    }
}

TEST_F(UiPanelsTest, RetryReportsFinishedZeroThenStartedInTheReloadFrame) {
    scene.Load();
    ASSERT_EQ(scene.loads, 1);
    scene.ui().Retry();
    EXPECT_EQ(scene.publisher.calls, (std::vector<Call>{Finished(0), kStarted}));
    eng::RunFrame(scene.world, kFrame);
    EXPECT_EQ(scene.loads, 2);
    // The reload's start screen reports again on its tap.
    eng::RunFrame(scene.world, kFrame);
    scene.ui().TapToStartClicked();
    EXPECT_EQ(scene.publisher.calls, (std::vector<Call>{Finished(0), kStarted, kStarted}));
}

TEST_F(UiPanelsTest, MainMenuReloadsAtFullSpeedWithoutReports) {
    scene.Load();
    scene.ui().ShowGameOverPanel();
    scene.publisher.calls.clear();
    scene.world.time.timeScale = 0.3f;
    scene.ui().GoToMainMenu();
    EXPECT_FALSE(scene.Obj(scene.ui().gameOverLostPanel).activeSelf());
    EXPECT_EQ(scene.world.time.timeScale, 1.0f);
    eng::RunFrame(scene.world, kFrame);
    EXPECT_EQ(scene.loads, 2);
    EXPECT_TRUE(scene.publisher.calls.empty());
}

TEST_F(UiPanelsTest, SettingsPanelPausesAndResumes) {
    scene.Load();
    UIManager& ui = scene.ui();
    for (auto open : {&UIManager::ShowSettingsPanelPanel, &UIManager::ShowSettingsMenu}) {
        (ui.*open)();
        EXPECT_TRUE(scene.Obj(ui.settingsPanel).activeSelf());
        EXPECT_EQ(scene.world.time.timeScale, 0.0f);
        ui.HideSettingsPanel();
        EXPECT_FALSE(scene.Obj(ui.settingsPanel).activeSelf());
        EXPECT_EQ(scene.world.time.timeScale, 1.0f);
    }
}

// The fall's slow motion is climbing back when the player opens the
// settings: the game stays paused for as long as the panel is open (the
// recovery used to lift the pause within two seconds and play went on behind
// the panel), and closing it resumes at full speed.
TEST_F(UiPanelsTest, TheSettingsPauseHoldsOverARunningSlowMotionRecovery) {
    scene.Load();
    UIManager& ui = scene.ui();
    SlowMoManager& slowMo = scene.world.CreateObject("SlowMoManager")->AddComponent<SlowMoManager>();
    eng::Time& t = scene.world.time;
    slowMo.DoSlowMotionEffect();
    Advance(scene.world, 0.5f);
    ASSERT_GT(t.timeScale, 0.05f);
    ASSERT_LT(t.timeScale, 1.0f);

    ui.ShowSettingsPanelPanel();
    const double clock = t.time;
    Advance(scene.world, 5.0f);
    EXPECT_EQ(t.timeScale, 0.0f);
    EXPECT_EQ(t.time, clock);
    EXPECT_TRUE(scene.Obj(ui.settingsPanel).activeSelf());

    ui.HideSettingsPanel();
    Advance(scene.world, 0.1f);
    EXPECT_EQ(t.timeScale, 1.0f);
    EXPECT_EQ(t.fixedDeltaTime, SlowMoManager::kNormalFixedStep);
    EXPECT_FALSE(slowMo.recovering());
}

// The back key closes an open settings panel (and the pause with it), and
// only on a screen without it asks the game to end.
TEST_F(UiPanelsTest, TheBackKeyClosesTheSettingsPanelAndOtherwiseQuits) {
    scene.Load();
    UIManager& ui = scene.ui();
    BackButton& back = scene.world.CreateObject("BackButton")->AddComponent<BackButton>();
    back.uiManager = &ui;
    auto press = [&] {
        scene.world.input.backPressed = true;
        eng::RunFrame(scene.world, kFrame);
        scene.world.input.backPressed = false;
        eng::RunFrame(scene.world, kFrame);
    };
    ui.ShowSettingsMenu();
    press();
    EXPECT_FALSE(scene.Obj(ui.settingsPanel).activeSelf());
    EXPECT_EQ(scene.world.time.timeScale, 1.0f);
    EXPECT_FALSE(scene.world.quitRequested());
    press();
    EXPECT_TRUE(scene.world.quitRequested());
}

TEST_F(UiPanelsTest, JumpToNextLevelTimingsAndReports) {
    scene.Load();
    UIManager& ui = scene.ui();
    scene.ledger().AddStageMoney(1500000);
    // Two reward coins waiting in the character's pool for the burst.
    std::vector<eng::Object*> coins;
    for (int i = 0; i < 2; ++i) {
        coins.push_back(scene.world.CreateObject("Coin"));
        coins.back()->AddComponent<eng::RectTransform>();
        coins.back()->SetActive(false);
        scene.character().coinsQueue.push(coins.back()->handle());
    }
    ui.ShowGameWonPanel();
    EXPECT_EQ(ui.stageMoney.Get()->text, "1.5 M") << "the panel opens with the level's coins";
    scene.publisher.calls.clear();
    ui.AddWheelScoreWithoutAds();
    EXPECT_FALSE(scene.Obj(ui.gameOverWonPanel).activeSelf());
    // The coin burst half a second after the collect...
    Advance(scene.world, 0.45f);
    EXPECT_FALSE(coins[0]->activeSelf());
    Advance(scene.world, 0.1f);
    EXPECT_TRUE(coins[0]->activeSelf());
    EXPECT_TRUE(coins[1]->activeSelf());
    // ...and the total in its short-scale form 0.25 s after that.
    Advance(scene.world, 0.15f);
    EXPECT_EQ(ui.money.Get()->text, "0");
    Advance(scene.world, 0.1f);
    EXPECT_EQ(ui.money.Get()->text, "1.5 M");
    EXPECT_EQ(ui.stageMoney.Get()->text, "1.5 M");
    Advance(scene.world, 2.75f);
    EXPECT_EQ(scene.loads, 1);
    EXPECT_TRUE(scene.publisher.calls.empty());
    Advance(scene.world, 0.1f);
    EXPECT_EQ(scene.loads, 2);
    EXPECT_EQ(scene.publisher.calls, (std::vector<Call>{kStarted, kStarted}));
}

TEST_F(UiPanelsTest, OpenSettingsHoldTheJumpToNextLevel) {
    scene.Load();
    UIManager& ui = scene.ui();
    ui.ShowGameWonPanel();
    ui.AddWheelScoreWithoutAds();
    Advance(scene.world, 0.3f);
    ui.ShowSettingsPanelPanel();
    Advance(scene.world, 10.0f);
    EXPECT_EQ(scene.loads, 1);
    EXPECT_EQ(ui.money.Get()->text, "0") << "the total's text waits with the jump";
    ui.HideSettingsPanel();
    Advance(scene.world, 3.4f);
    EXPECT_EQ(scene.loads, 2);
}

} // namespace
} // namespace pip::test
