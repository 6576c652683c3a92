// The wheel and money panel alone: the product pill shows the level's coins
// while the pointer swings and the multiplied sum until the panel may close;
// a collect credits once per won panel; the money texts follow the ledger.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/score_manager.h"
#include "game/ui/wheel_panel.h"
#include "tests/game_ui/panel_scene.h"

namespace pip::test {
namespace {

struct WheelScene : PanelScene<WheelPanel> {
    WheelScene() {
        prefs.SetString(ScoreManager::kScoreKey, "100");
        ledger = &world.CreateObject("ScoreManager")->AddComponent<ScoreManager>();
        w.money = &Widget<eng::Text>("Money");
        eng::Object* won = Plain("WonPanel");
        w.stageMoney = &Widget<eng::Text>("StageMoney", won);
        w.multipliedStageMoney = &Widget<eng::Text>("MultipliedStageMoney", won);
        w.pointer = &Widget<eng::RectTransform>("WheelPointer", won);
        w.hint = Plain("WheelHint", won);
        w.hint.Get()->SetActive(false);
        w.minRotation = -30.0f;
        w.maxRotation = 30.0f;
        w.speed = 60.0f;
        panel().Attach(*host(), events());
        panel().Take(w);
        panel().Start();
        panel().onCollected.Subscribe([this] { ++collected; });
    }
    // A frame of the interface: the controller swings the pointer on its own.
    void Frame() {
        Advance(kFrame);
        panel().Swing();
    }
    float Angle() { return w.pointer.Get()->object().transform().localEulerAngles().z; }
    std::string Product() { return w.multipliedStageMoney.Get()->text; }

    WheelPanel::Widgets w;
    ScoreManager* ledger = nullptr;
    int collected = 0;
};

TEST(WheelPanel, TheLevelsCoinsWhileItSwingsTheProductUntilThePanelMayClose) {
    WheelScene s;
    EXPECT_EQ(s.w.money.Get()->text, "100") << "the first frame's total in the plain form";
    s.ledger->AddStageMoney(40);
    s.panel().OpenWithWonPanel();
    EXPECT_TRUE(s.w.hint.Get()->activeSelf());
    float last = s.Angle();
    for (int f = 0; f < 20; ++f) {
        s.Frame();
        EXPECT_NE(s.Angle(), last) << "the pointer swings, frame " << f;
        last = s.Angle();
        EXPECT_EQ(s.Product(), "40") << "the level's coins while it swings";
    }

    s.w.pointer.Get()->object().transform().SetLocalEulerAngles(glm::vec3(0, 0, 10)); // the x3 zone
    s.panel().LuckWheelClikced();
    EXPECT_FALSE(s.w.hint.Get()->activeSelf());
    EXPECT_EQ(s.Product(), "120");
    EXPECT_EQ(s.w.stageMoney.Get()->text, "40 ");
    s.Frame();
    EXPECT_FLOAT_EQ(s.Angle(), 10.0f) << "stopped for good";

    s.panel().AddWheelScore();
    s.panel().AddWheelScore();
    s.panel().AddWheelScoreWithoutAds();
    EXPECT_DOUBLE_EQ(s.ledger->totalMoney, 100 + 120) << "one credit per won panel";
    s.Advance(1.1f);
    EXPECT_EQ(s.collected, 0) << "the product has its moment first";
    EXPECT_EQ(s.Product(), "120");
    s.Advance(0.15f);
    EXPECT_EQ(s.collected, 1);
    EXPECT_EQ(s.Product(), "120") << "the sum stands as the panel closes";

    // A new won panel may credit again; a stopped wheel keeps its product.
    s.panel().OpenWithWonPanel();
    EXPECT_EQ(s.Product(), "120");
    s.panel().AddWheelScoreWithoutAds();
    EXPECT_EQ(s.collected, 2);
}

TEST(WheelPanel, TheMoneyTextsFollowTheLedgersNews) {
    WheelScene s;
    eng::LogCapture log;
    s.events().onStageMoney.Raise(12.7);
    EXPECT_EQ(s.w.money.Get()->text, "12 ") << "the run's money, without decimals";
    s.ledger->currentStageMoney = 250;
    s.ledger->totalMoney = 1234567.891;
    s.events().onTotalMoney.Raise();
    EXPECT_EQ(s.w.money.Get()->text, "1.234 M");
    EXPECT_EQ(s.w.stageMoney.Get()->text, "250 ");
    EXPECT_EQ(log.Count("1.234 M"), 1);
}

} // namespace
} // namespace pip::test
