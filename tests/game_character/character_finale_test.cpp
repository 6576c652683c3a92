// The character's finale after the win contact (short and full by the brain
// scale, the tapping phase, the lost tapping) and the reward coins.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "tests/game_character/character_scene.h"
#include "tests/game_character/test_templates.h"

namespace pip {
namespace {

using test::CharacterScene;
using test::CharacterSetup;
using test::kFrame;
using test::TestTemplates;

constexpr float kTappingStarts = 2.5f; // after the win contact

int CountNamed(const eng::World& w, const std::string& name) {
    int n = 0;
    for (const eng::Object* o : w.objects())
        if (o->name() == name && !o->pendingDestroy()) ++n;
    return n;
}

eng::Object* FindNamed(const eng::World& w, const std::string& name) {
    for (eng::Object* o : w.objects())
        if (o->name() == name && !o->pendingDestroy()) return o;
    return nullptr;
}

float TargetY(CharacterScene& s) { return s.cameraTarget.Get()->transform().localPosition().y; }
bool LostShown(CharacterScene& s) { return s.ui().gameOverLostPanel.Get()->activeSelf(); }
bool WonShown(CharacterScene& s) { return s.ui().gameOverWonPanel.Get()->activeSelf(); }

// Touches the win contact with the brain scale at `brain` and a level's money.
void Win(CharacterScene& s, float brain, double levelScore = 7.0) {
    s.SetBrainScale(brain);
    s.cc().levelScore = levelScore;
    s.Enter(s.Prop("Goal", "Win"));
}

// Four quick taps from now: the gauge is full on the fourth.
const std::vector<float> kFourTaps{0.0f, 0.05f, 0.1f, 0.15f};

// Taps every third frame until the tapping ends, stopping on the frame it
// ends in; false if it never does.
bool TapUntilFull(CharacterScene& s) {
    for (int i = 0; i < 180 && s.cc().startEndTaping; ++i) {
        if (i % 3 == 0) s.Advance(kFrame, {0.0f});
        else s.Advance(kFrame);
    }
    return !s.cc().startEndTaping;
}

TEST(CharacterFinale, TheBrainScaleChoosesTheEndingAndItsTiming) {
    struct Case { float brain; bool full; float riseTop; float riseSeconds; };
    const Case cases[] = {{0.49f, false, 0, 0}, {0.5f, true, 0.8f, 6.0f}, {1.0f, true, 1.6f, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brain);
        TestTemplates templates;
        CharacterScene s(CharacterSetup().Confetti(templates.Confetti()));
        eng::LogCapture log;
        Win(s, c.brain);
        // At once: the finale rig is live and play has stopped.
        EXPECT_TRUE(s.flow().isGameWon);
        EXPECT_FALSE(s.flow().isGameStarted);
        EXPECT_TRUE(s.finaleRig.Get()->object().activeSelf());
        EXPECT_EQ(s.finaleRig.Get()->priority, 25);
        EXPECT_FLOAT_EQ(s.model().transform().localPosition().x, 0.0f);
        EXPECT_FLOAT_EQ(s.model().transform().localPosition().y, 0.1f);

        s.Advance(kTappingStarts - 0.05f);
        EXPECT_NEAR(s.cameraTarget.Get()->transform().localPosition().x, 0.632f, 1e-4f);
        EXPECT_FALSE(s.cc().startEndTaping);
        s.Advance(0.1f);
        EXPECT_NEAR(TargetY(s), 0.097f, 1e-4f);
        EXPECT_EQ(s.cc().startEndTaping, c.full);
        EXPECT_TRUE(s.model().activeSelf()) << "the character stays in view while the player taps";

        if (!c.full) {
            // Lost panel 5.5 s after the contact; nothing credited, not flagged lost.
            s.Advance(5.4f - kTappingStarts - 0.05f);
            EXPECT_FALSE(LostShown(s));
            s.Advance(0.2f);
            EXPECT_TRUE(LostShown(s));
            EXPECT_EQ(s.FinishedReports(), 1);
            EXPECT_FALSE(s.flow().isGameOver);
            EXPECT_DOUBLE_EQ(s.ledger().GetTotalMoney(), 0.0);
            EXPECT_DOUBLE_EQ(s.ledger().GetStageMoney(), 0.0);
            EXPECT_FALSE(s.ui().progressHolder.Get()->activeSelf());
            continue;
        }

        EXPECT_TRUE(s.ui().progressHolder.Get()->activeSelf());
        EXPECT_NEAR(s.TapGauge(), 0.7f, 0.02f);
        ASSERT_TRUE(TapUntilFull(s));
        // From here on, times are since the gauge was full.
        EXPECT_FALSE(s.ui().progressHolder.Get()->activeSelf());
        EXPECT_EQ(log.Count("Move Top: " + std::string(c.brain == 1.0f ? "0.75" : "0.385")), 1);
        // The display rises to brain × 1.6 over 3 / brain seconds (out-quad).
        const float from = 0.097f;
        s.Advance(c.riseSeconds / 2.0f);
        EXPECT_NEAR(TargetY(s), from + (c.riseTop - from) * 0.75f, 0.02f);
        s.Advance(4.4f - c.riseSeconds / 2.0f);
        EXPECT_EQ(CountNamed(s.world, "Confetti"), 0);
        s.Advance(0.2f); // 4.6 s
        ASSERT_EQ(CountNamed(s.world, "Confetti"), 1);
        eng::Object* confetti = FindNamed(s.world, "Confetti");
        EXPECT_EQ(confetti->parent(), nullptr);
        EXPECT_LT(glm::length(confetti->transform().position() - s.cameraTarget.Get()->transform().position()),
                  0.05f);
        const glm::quat expected(glm::radians(glm::vec3{-90.0f, 0.0f, 0.0f}));
        EXPECT_GT(std::abs(glm::dot(confetti->transform().rotation(), expected)), 0.9999f);
        s.Advance(0.3f); // 4.9 s
        EXPECT_FALSE(s.winShow.Get()->activeSelf());
        EXPECT_TRUE(s.model().activeSelf());
        s.Advance(0.2f); // 5.1 s
        EXPECT_TRUE(s.winShow.Get()->activeSelf());
        EXPECT_FALSE(s.model().activeSelf()) << "the character gives way to the reward it stands in";
        EXPECT_EQ(log.Count("Score: 7"), 1);
        s.Advance(1.8f); // 6.9 s
        EXPECT_FALSE(WonShown(s));
        EXPECT_DOUBLE_EQ(s.ledger().GetTotalMoney(), 0.0);
        s.Advance(0.2f); // 7.1 s
        EXPECT_TRUE(WonShown(s));
        EXPECT_DOUBLE_EQ(s.ledger().GetTotalMoney(), 7.0);
        EXPECT_EQ(s.FinishedReports(), 1);
        EXPECT_NEAR(TargetY(s), c.riseTop, 1e-4f);
        EXPECT_FALSE(s.flow().isGameOver);
        // Nothing is credited again later.
        s.Advance(3.0f);
        EXPECT_DOUBLE_EQ(s.ledger().GetTotalMoney(), 7.0);
    }
}

TEST(CharacterFinale, FourQuickTapsFillTheGaugeAndThreeDoNot) {
    for (int taps : {3, 4}) {
        SCOPED_TRACE(taps);
        CharacterScene s;
        Win(s, 0.8f);
        s.Advance(kTappingStarts + 0.05f);
        ASSERT_TRUE(s.cc().startEndTaping);
        std::vector<float> at(kFourTaps.begin(), kFourTaps.begin() + taps);
        s.Advance(0.4f, at);
        EXPECT_EQ(s.cc().startEndTaping, taps == 3);
        // Every frame of the tapping keeps the character's own flag down.
        EXPECT_FALSE(s.cc().isGameStarted);
        if (taps == 3) {
            EXPECT_NEAR(s.TapGauge(), 0.7f + 3 * 0.08f - 0.45f * 0.2f, 0.012f);
        }
    }
}

TEST(CharacterFinale, AnEmptyGaugeLosesTheLevelThreeSecondsLaterOnce) {
    CharacterScene s;
    Win(s, 0.6f);
    auto streakShown = [&s] { return s.ui().streakText.Get()->object().activeSelf(); };
    // Left alone, 0.7 runs down to 0.01 in 3.45 s of tapping; the loss
    // follows 3 s later. Times are since the contact.
    s.Advance(kTappingStarts + 3.35f);
    EXPECT_TRUE(s.cc().startEndTaping);
    EXPECT_TRUE(streakShown());
    s.Advance(0.2f); // 6.05 s
    EXPECT_FALSE(streakShown());
    s.TakeSounds();
    s.Advance(2.8f); // 8.85 s
    EXPECT_FALSE(s.flow().isGameOver);
    EXPECT_FALSE(LostShown(s));
    s.Advance(0.2f); // 9.05 s
    EXPECT_TRUE(s.flow().isGameOver);
    EXPECT_TRUE(s.cc().isGameOver);
    EXPECT_TRUE(LostShown(s));
    EXPECT_EQ(s.FinishedReports(), 1);
    // The character's loss, then again when the flow raises its loss event.
    EXPECT_EQ(s.TakeSounds(), (std::vector<std::string>{"wrongSFX", "wrongSFX"}));
    // The flow's own game-over sequence follows with its panel; the tapping's
    // loss is not repeated, however many frames the gauge sat empty.
    s.Advance(3.0f);
    EXPECT_EQ(s.TakeSounds(), std::vector<std::string>{});
    EXPECT_EQ(s.FinishedReports(), 2);
    EXPECT_DOUBLE_EQ(s.ledger().GetTotalMoney(), 0.0);
}

TEST(CharacterFinale, RefillingAfterTheGaugeEmptiedStillLoses) {
    CharacterScene s;
    Win(s, 0.6f);
    s.Advance(kTappingStarts + 3.6f); // emptied
    ASSERT_TRUE(s.cc().startEndTaping);
    ASSERT_TRUE(TapUntilFull(s));
    s.Advance(10.0f);
    EXPECT_TRUE(s.flow().isGameOver);
    EXPECT_FALSE(WonShown(s));
    EXPECT_DOUBLE_EQ(s.ledger().GetTotalMoney(), 0.0);
}

TEST(CharacterFinale, ASecondWinContactDoesNotRunTheFinaleAgain) {
    CharacterScene s;
    Win(s, 1.0f, 5.0);
    s.Advance(1.0f);
    s.Enter(s.Prop("Goal2", "Win"));
    s.Advance(kTappingStarts);
    ASSERT_TRUE(TapUntilFull(s));
    s.Advance(7.5f);
    EXPECT_TRUE(WonShown(s));
    EXPECT_DOUBLE_EQ(s.ledger().GetTotalMoney(), 5.0);
    EXPECT_EQ(s.FinishedReports(), 1);
}

TEST(CharacterCoins, ThePoolIsMadeOnceHiddenInsideTheTarget) {
    TestTemplates templates;
    CharacterScene s(CharacterSetup().Coins(6, templates.Coin()));
    ASSERT_EQ(s.cc().coinsQueue.size(), 6u);
    eng::Object& target = s.coinTarget.Get()->object();
    EXPECT_EQ(target.childCount(), 6);
    for (int i = 0; i < target.childCount(); ++i) {
        eng::Object* coin = target.GetChild(i);
        EXPECT_FALSE(coin->activeSelf());
        EXPECT_EQ(coin->GetComponent<eng::RectTransform>()->anchoredPosition, glm::vec2(250.0f, -350.0f));
        EXPECT_EQ(coin->transform().localScale(), glm::vec3(1.0f));
    }
}

TEST(CharacterCoins, ABurstFliesTheStageMoneyTruncatedUpToThePool) {
    struct Case { double stageMoney; int pool; int flying; };
    const Case cases[] = {{12.9, 20, 12}, {12.9, 5, 5}, {0.0, 20, 0}, {-3.0, 20, 0}, {0.99, 20, 0}, {1e12, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stageMoney << " with " << c.pool);
        TestTemplates templates;
        CharacterScene s(CharacterSetup().Coins(c.pool, templates.Coin()));
        s.ledger().currentStageMoney = c.stageMoney;
        s.cc().AnimateCoins();
        eng::Object& target = s.coinTarget.Get()->object();
        int shown = 0;
        for (int i = 0; i < target.childCount(); ++i) shown += target.GetChild(i)->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.flying);
        EXPECT_EQ(static_cast<int>(s.cc().coinsQueue.size()), c.pool - c.flying);
    }
}

TEST(CharacterCoins, CoinsLandOnTheTargetAndComeBackForTheNextBurst) {
    TestTemplates templates;
    CharacterScene s(CharacterSetup().Coins(8, templates.Coin()));
    eng::RectTransform& target = *s.coinTarget.Get();
    s.ledger().currentStageMoney = 5.0;
    s.cc().AnimateCoins();
    EXPECT_EQ(s.cc().coinsQueue.size(), 3u);
    s.Advance(0.5f);
    // A second burst while the first is in the air takes only what waits.
    s.ledger().currentStageMoney = 6.0;
    s.cc().AnimateCoins();
    EXPECT_EQ(s.cc().coinsQueue.size(), 0u);
    // The first five land within 2 s of their start, hidden and queued again.
    s.Advance(1.6f);
    EXPECT_EQ(s.cc().coinsQueue.size(), 5u);
    int hidden = 0;
    for (int i = 0; i < target.object().childCount(); ++i) {
        eng::Object* coin = target.object().GetChild(i);
        if (coin->activeSelf()) continue;
        ++hidden;
        EXPECT_LT(glm::length(coin->transform().position() - target.transform().position()), 1e-3f);
    }
    EXPECT_EQ(hidden, 5);
    s.Advance(0.5f);
    EXPECT_EQ(s.cc().coinsQueue.size(), 8u);
}

TEST(CharacterCoins, AFlightSetsOffFromTheScatteredPlace) {
    TestTemplates templates;
    CharacterScene s(CharacterSetup().Coins(3, templates.Coin()));
    s.coinTarget.Get()->object().parent()->AddComponent<eng::Canvas>();
    eng::UiSystem interface(s.world);
    s.Advance(kFrame); // laid out once, the hidden coins at their rest place
    s.ledger().currentStageMoney = 1.0;
    s.cc().AnimateCoins();
    eng::Object* coin = nullptr;
    for (int i = 0; i < s.coinTarget.Get()->object().childCount(); ++i)
        if (s.coinTarget.Get()->object().GetChild(i)->activeSelf()) coin = s.coinTarget.Get()->object().GetChild(i);
    ASSERT_NE(coin, nullptr);
    // Anchored at the target's centre, the coin's place in its parent is its
    // anchored position: the flight's start is read from there.
    const glm::vec2 anchored = coin->GetComponent<eng::RectTransform>()->anchoredPosition;
    EXPECT_NE(anchored, glm::vec2(250.0f, -350.0f));
    EXPECT_LT(glm::length(glm::vec2(coin->transform().localPosition()) - anchored), 1e-3f);
}

} // namespace
} // namespace pip
