// The luck wheel through the interface controller: the pointer's swing, the
// zone under a stopped pointer, the money texts, and the collect buttons
// crediting each level's winnings exactly once.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/physics/collider.h"
#include "game/character/character_control.h"
#include "game/flow/money_text.h"
#include "tests/game_ui/ui_scene.h"

namespace pip::test {
namespace {

// The singletons are process-wide: a test that builds its own scenes must not
// have the fixture's scene alive at the same time.
class UiWheelTest : public ::testing::Test {
protected:
    void SetUp() override { scene.Load(); }
    UIManager& ui() { return scene.ui(); }
    eng::Transform& pointer() { return scene.Obj(ui().luckWheelController).transform(); }
    UiScene scene;
};

TEST_F(UiWheelTest, PointerSwingsOnTheGameClockUntilStopped) {
    // -30..30 at 60 degrees a second: a full sweep each second, either way.
    ASSERT_EQ(ui().minWheelRotation, -30.0f);
    ASSERT_EQ(ui().maxWheelRotation, 30.0f);
    ASSERT_EQ(ui().WheelSpeed, 60.0f);
    auto angleAt = [&] {
        float z = pointer().localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    };
    const double t = scene.world.time.time;
    eng::RunFrame(scene.world, kFrame);
    const double c = (t + kFrame) * 60.0;
    const double expected = 60.0 - std::fabs(std::fmod(c, 120.0) - 60.0) - 30.0;
    EXPECT_NEAR(angleAt(), expected, 1e-3);
    // Paused, the pointer stands still; stopped, it stays for good.
    scene.world.time.timeScale = 0.0f;
    const float paused = angleAt();
    Advance(scene.world, 0.3f);
    EXPECT_FLOAT_EQ(angleAt(), paused);
    scene.world.time.timeScale = 1.0f;
    Advance(scene.world, 0.3f);
    ui().LuckWheelClikced();
    const float stopped = angleAt();
    Advance(scene.world, 1.0f);
    EXPECT_FLOAT_EQ(angleAt(), stopped);
}

TEST(UiWheel, StoppedPointerPicksTheZone) {
    struct Case {
        float angle;
        double product; // stage money 40 times the multiplier, 0 without one
    };
    // Angles go through the pointer's rotation and are read back from it;
    // 17.5 reads back a hair above itself, so its zone edge is covered by the
    // zone table's own test.
    const Case cases[] = {
        {0.0f, 200}, {6.5f, 200},   {17.4f, 120},  {20.0f, 80},  {28.0f, 0},  {180.0f, 0},
        {332.0f, 0}, {343.3f, 80},  {354.0f, 120}, {-10.0f, 120}, {-3.0f, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        UiScene s;
        s.Load();
        UIManager& u = s.ui();
        s.ledger().AddStageMoney(40);
        u.isLuckWheelClicked = true; // hold the pointer where the case puts it
        s.Obj(u.luckWheelController).transform().SetLocalEulerAngles(glm::vec3(0, 0, c.angle));
        s.flow().isGameWon = true;
        u.LuckWheelClikced();
        EXPECT_EQ(u.multipliedMoney, c.product);
        EXPECT_EQ(u.multipliedStageMoney.Get()->text, c.product > 0 ? std::to_string(int(c.product)) : "");
        EXPECT_FALSE(s.flow().isGameWon);
        EXPECT_EQ(u.stageMoney.Get()->text, "40 ");
    }
}

TEST_F(UiWheelTest, ASecondStopRecomputesFromTheCurrentStageMoney) {
    scene.ledger().AddStageMoney(40);
    ui().isLuckWheelClicked = true;
    pointer().SetLocalEulerAngles(glm::vec3(0, 0, 10));
    ui().LuckWheelClikced();
    EXPECT_EQ(ui().multipliedMoney, 120);
    scene.ledger().AddStageMoney(10);
    ui().LuckWheelClikced();
    EXPECT_EQ(ui().multipliedMoney, 150);
    EXPECT_EQ(ui().multipliedStageMoney.Get()->text, "150");
}

TEST_F(UiWheelTest, MoneyTextsInTheirForms) {
    eng::LogCapture log;
    scene.ledger().totalMoney = 1234567.891;
    scene.ledger().currentStageMoney = 250;
    ui().UpdateMoneyUI();
    EXPECT_EQ(ui().money.Get()->text, "1.234 M");
    EXPECT_EQ(ui().stageMoney.Get()->text, "250 ");
    EXPECT_EQ(log.Count("1.234 M"), 1);
    ui().UpdateTempMoneyUI(12.7);
    EXPECT_EQ(ui().money.Get()->text, "12 ");
    EXPECT_EQ(log.Count("12 "), 1);
    ui().UpdateTempMoneyUI(0);
    EXPECT_EQ(ui().money.Get()->text, "0 ");
}

// Each row wins a level by one path, stops the wheel (or not), presses the
// collect buttons in the order given and checks the total.
TEST(UiWheel, EachLevelsWinningsReachTheTotalOnce) {
    enum class Path { Finale, Dance };
    enum Press { Wheel, Plain };
    struct Case {
        const char* name;
        Path path;
        float angle; // NAN: the wheel is never stopped
        std::vector<Press> presses;
        double total;
    };
    const Case cases[] = {
        {"finale, wheel x5, wheel twice, plain", Path::Finale, 0.0f, {Wheel, Wheel, Plain}, 100 + 5 * 40},
        {"finale, wheel x2, plain first", Path::Finale, 20.0f, {Plain, Wheel}, 100 + 40},
        {"finale, no zone, wheel", Path::Finale, 180.0f, {Wheel}, 100 + 40},
        {"finale, wheel never stopped, wheel", Path::Finale, NAN, {Wheel, Plain}, 100 + 40},
        {"dance, wheel x3, wheel then plain", Path::Dance, 10.0f, {Wheel, Plain}, 100 + 3 * 40},
        {"dance, plain twice", Path::Dance, 10.0f, {Plain, Plain}, 100 + 40},
        {"dance, wheel never stopped, wheel", Path::Dance, NAN, {Wheel}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene s;
        s.prefs.SetString("score", "100");
        s.Load();
        UIManager& u = s.ui();
        ScoreManager& ledger = s.ledger();
        // What the two won paths do before the won panel shows.
        ledger.AddStageMoney(40);
        if (c.path == Path::Finale) ledger.AddStageMoneyToTotal();
        u.ShowGameWonPanel();
        if (!std::isnan(c.angle)) {
            u.isLuckWheelClicked = true;
            s.Obj(u.luckWheelController).transform().SetLocalEulerAngles(glm::vec3(0, 0, c.angle));
            u.LuckWheelClikced();
        }
        for (Press p : c.presses) {
            if (p == Wheel) u.AddWheelScore();
            else u.AddWheelScoreWithoutAds();
        }
        EXPECT_DOUBLE_EQ(ledger.totalMoney, c.total);
        EXPECT_EQ(s.prefs.GetString("score"), FormatStoredMoney(c.total));
        // One jump, one reload, however many presses (the wheel's collect
        // first shows its product a moment).
        s.publisher.calls.clear();
        Advance(s.world, 3.7f + (c.presses.front() == Wheel ? 1.2f : 0.0f));
        EXPECT_EQ(s.loads, 2);
        EXPECT_EQ(s.publisher.calls.size(), 2u);
        EXPECT_DOUBLE_EQ(s.ledger().totalMoney, c.total);
    }
}

// The real finale credits the level's money before the won panel; pressing
// both collect buttons afterwards (one of them twice) adds only the wheel's
// extra.
TEST(UiWheel, MoneyIsCreditedOnceAfterTheFullFinale) {
    UiScene s;
    s.prefs.SetString("score", "100");
    s.Load();
    eng::World& w = s.world;
    CharacterControl& cc = s.character();
    eng::Object* win = w.CreateObject("WinContact");
    win->SetTag("Win");
    w.CreateObject("Glow", win)->SetActive(false);
    eng::BoxCollider& contact = win->AddComponent<eng::BoxCollider>();
    contact.isTrigger = true;

    UIManager& u = s.ui();
    u.BrainScale.Get()->SetFillAmount(1.0f);
    cc.levelScore = 40;
    cc.OnTriggerEnter(contact);
    Advance(w, 2.6f);
    eng::ScriptedInputBackend input;
    for (int tap = 0; tap < 6 && !s.Obj(u.gameOverWonPanel).activeSelf(); ++tap) {
        input.Down({500, 500});
        eng::RunFrame(w, kFrame, &input);
        input.Up({500, 500});
        eng::RunFrame(w, kFrame, &input);
    }
    Advance(w, 7.2f);
    ASSERT_TRUE(s.Obj(u.gameOverWonPanel).activeSelf());
    EXPECT_DOUBLE_EQ(s.ledger().totalMoney, 140);
    EXPECT_EQ(u.stageMoney.Get()->text, "40 ") << "the panel shows what the finale credited";
    EXPECT_EQ(u.multipliedStageMoney.Get()->text, "40") << "and so does the wheel's pill while it swings";

    u.isLuckWheelClicked = true;
    s.Obj(u.luckWheelController).transform().SetLocalEulerAngles(glm::vec3(0, 0, 10)); // x3
    u.LuckWheelClikced();
    EXPECT_EQ(u.multipliedMoney, 120);
    u.AddWheelScore();
    u.AddWheelScore();
    u.AddWheelScoreWithoutAds();
    EXPECT_DOUBLE_EQ(s.ledger().totalMoney, 100 + 120);
    Advance(w, 1.2f + 3.7f); // the product's moment, then the jump
    EXPECT_EQ(s.loads, 2);
    EXPECT_DOUBLE_EQ(s.ledger().totalMoney, 100 + 120);
    EXPECT_EQ(s.prefs.GetString("score"), FormatStoredMoney(220));
}

} // namespace
} // namespace pip::test
