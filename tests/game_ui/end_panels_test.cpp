// The end panels alone: the won panel opens on the money the level credited
// and the jump shows the new total before the next level loads; the lost
// panel's retry and main menu reload with their reports.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/score_manager.h"
#include "game/ui/end_panels.h"
#include "tests/game_ui/panel_scene.h"

namespace pip::test {
namespace {

using Call = eng::RecordingPublisherSink::Call;
// Opens the end panels through level events or direct calls, presses their buttons, and checks the
// visible objects, the money texts, the scene loads and the calls recorded by the publisher. The
// scene supplies a ledger for the money and a loader that counts requests instead of loading
// anything. Time moves only through explicit advances, so delayed steps can be bracketed between
// two checks. The calls are compared as whole lists, which also catches an extra or misplaced
// report.
const Call kStarted{true, std::nullopt, 0.0f};
Call Finished(float score) { return {false, std::nullopt, score}; }

struct EndScene : PanelScene<EndPanels> {
    EndScene() {
        // The loader captures this scene's address to count into it, so the scene has to stay
        // where it was built.
        world.SetSceneLoader([this](eng::World&, int) {
            ++loads;
            return true;
        });
        ledger = &world.CreateObject("ScoreManager")->AddComponent<ScoreManager>();
        // Left active, unlike the won panel below, so that finding it hidden later proves the
        // panel's start put it away.
        w.lostPanel = Plain("LostPanel");
        w.wonPanel = Plain("WonPanel");
        w.wonPanel.Get()->SetActive(false);
        w.stars = Plain("AllStartsUI");
        w.levelText = &Widget<eng::Text>("LevelText");
        w.progressHolder = Plain("ProgressHolder");
        w.progressImage = &Widget<eng::Image>("Progress", w.progressHolder.Get());
        w.streakText = &Widget<eng::Text>("StreakText");
        w.streakText.Get()->text = "x3";
        w.streakIcon = Plain("StreakIcon");
        w.handIcon = Plain("HandIcon");
        w.money = &Widget<eng::Text>("Money");
        w.stageMoney = &Widget<eng::Text>("StageMoney", w.wonPanel.Get());
        panel().Attach(*host(), events());
        panel().Take(w);
        panel().Start();
    }
    bool Shown(const eng::Handle<eng::Object>& o) { return o.Get()->activeSelf(); }

    EndPanels::Widgets w;
    ScoreManager* ledger = nullptr;
    int loads = 0;
};

TEST(EndPanels, TheWonPanelShowsTheCreditedMoneyAndTheJumpTheNewTotal) {
    EndScene s;
    s.ledger->AddStageMoney(1500000);
    s.ledger->AddStageMoneyToTotal(); // as the character's finale credits it
    std::string pillWhenTheWheelHears;
    // Copies the pill's text at the moment of the signal, which proves the money is written before
    // subscribers are told the panel is shown.
    s.panel().onWonShown.Subscribe([&] { pillWhenTheWheelHears = s.w.stageMoney.Get()->text; });

    s.events().onLevelWon.Raise();
    EXPECT_TRUE(s.Shown(s.w.wonPanel));
    EXPECT_EQ(s.w.stageMoney.Get()->text, "1.5 M");
    EXPECT_EQ(pillWhenTheWheelHears, "1.5 M");
    for (const eng::Handle<eng::Object>& o : {s.w.stars, s.w.progressHolder, s.w.streakIcon, s.w.handIcon})
        EXPECT_FALSE(s.Shown(o)) << o.Get()->name();
    EXPECT_FALSE(s.w.levelText.Get()->object().activeSelf());
    EXPECT_EQ(s.w.streakText.Get()->text, "");
    EXPECT_EQ(s.publisher.calls, std::vector<Call>{Finished(100)});

    s.publisher.calls.clear();
    s.panel().JumpToNextLevel();
    EXPECT_FALSE(s.Shown(s.w.wonPanel));
    // The advances add up from the jump: the total is still blank at 0.7 s and written by 0.8 s,
    // and the load has not come at 3.55 s but has by 3.65 s.
    s.Advance(0.7f);
    EXPECT_EQ(s.w.money.Get()->text, "") << "the total waits for the coins";
    s.Advance(0.1f);
    EXPECT_EQ(s.w.money.Get()->text, "1.5 M");
    s.Advance(2.75f);
    EXPECT_EQ(s.loads, 0);
    s.Advance(0.1f);
    EXPECT_EQ(s.loads, 1);
    EXPECT_EQ(s.publisher.calls, (std::vector<Call>{kStarted, kStarted}));
}

TEST(EndPanels, TheLostPanelsButtonsReloadWithTheirReports) {
    {
        EndScene s;
        EXPECT_FALSE(s.Shown(s.w.lostPanel)) << "put away at the first frame";
        s.events().onLevelLost.Raise();
        EXPECT_TRUE(s.Shown(s.w.lostPanel));
        EXPECT_FALSE(s.Shown(s.w.wonPanel));
        s.panel().Retry();
        s.Advance(PanelScene<EndPanels>::kFrame);
        EXPECT_EQ(s.loads, 1);
        // The list covers the loss and the retry together, since it is not cleared in between: two
        // finishes with score 0, then one start.
        EXPECT_EQ(s.publisher.calls, (std::vector<Call>{Finished(0), Finished(0), kStarted}));
    }
    {
        EndScene s;
        s.panel().ShowGameOverPanel();
        s.publisher.calls.clear();
        // A slowed clock stands in for a game left in slow motion; going to the main menu has to
        // restore full speed at once, before the reload.
        s.world.time.timeScale = 0.3f;
        s.panel().GoToMainMenu();
        EXPECT_FALSE(s.Shown(s.w.lostPanel));
        EXPECT_EQ(s.world.time.timeScale, 1.0f);
        s.Advance(PanelScene<EndPanels>::kFrame);
        EXPECT_EQ(s.loads, 1);
        // Unlike a retry, the way to the main menu reports nothing; the list was cleared after the
        // panel opened, so the loss itself does not count here.
        EXPECT_TRUE(s.publisher.calls.empty());
    }
}

} // namespace
} // namespace pip::test
