// The tap gauge's thresholds, the brain scale's tweens, the streak display's
// blinking, the hit effect's latch and the haptics honouring the switch.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game_ui/ui_scene.h"

namespace pip::test {
namespace {

// Exercises the gauges and timed effects through UIManager on a fully loaded scene. A test sets a
// starting fill or state, calls an operation, then advances the world by chosen times to sample
// the tween partway and after its end. The sample times matter: they fall between the switching
// points of an effect, so shifting a duration in the game code means working them out again. The
// fixture loads a new scene for every test, so no tween or stored switch carries over.
class UiGaugesTest : public ::testing::Test {
protected:
    void SetUp() override { scene.Load(); }
    UIManager& ui() { return scene.ui(); }
    eng::Image& gauge() { return *ui().progressImage.Get(); }
    eng::Image& brain() { return *ui().BrainScale.Get(); }
    UiScene scene;
};

TEST_F(UiGaugesTest, TapGaugeThresholds) {
    struct Case {
        float fill;
        bool full;
        float fillAfterFull;
        bool empty;
    };
    // Full means strictly above 0.95 and empty means 0.01 or less, so both boundary values are
    // listed with a neighbour just above them.
    const Case cases[] = {
        {0.95f, false, 0.95f, false}, {0.951f, true, 1.0f, false}, {0.7f, false, 0.7f, false},
        {0.011f, false, 0.011f, false}, {0.01f, false, 0.01f, true}, {0.0f, false, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        gauge().SetFillAmount(c.fill);
        // Empty has to be asked first: the full check turns 0.951 into 1.0, which would change the
        // gauge under the second question.
        EXPECT_EQ(ui().isTapProgressEmpty(), c.empty);
        EXPECT_EQ(ui().isTapProgressFull(), c.full);
        EXPECT_EQ(gauge().fillAmount(), c.fillAfterFull);
    }
}

TEST_F(UiGaugesTest, TapGaugeStaysWithinItsEnds) {
    gauge().SetFillAmount(0.7f);
    // Both steps overshoot on purpose: 0.7 + 0.5 stops at 1.0, and 1.0 - 3.0 stops at 0.0.
    ui().IncreaseProgress(0.5f);
    EXPECT_EQ(gauge().fillAmount(), 1.0f);
    ui().DecreaseProgress(3.0f);
    EXPECT_EQ(gauge().fillAmount(), 0.0f);
}

TEST_F(UiGaugesTest, BrainScaleMovesOverOneSecondAndClamps) {
    struct Case {
        float start;
        float amount;
        bool increase;
        float end;
    };
    // Only two thirds of the amount is applied: 0.5 + 0.2 = 0.7 and 0.5 - 0.2 = 0.3. The other
    // rows would pass an end, at 0.9 + 0.2 = 1.1 and 0.1 - 0.4 = -0.3, and are clamped.
    const Case cases[] = {{0.5f, 0.3f, true, 0.7f}, {0.9f, 0.3f, true, 1.0f}, {0.5f, 0.3f, false, 0.3f},
                          {0.1f, 0.6f, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << (c.increase ? " + " : " - ") << c.amount);
        brain().SetFillAmount(c.start);
        if (c.increase) ui().IncreaseBrainScale(c.amount);
        else ui().DecreaseBrainScale(c.amount);
        Advance(scene.world, 0.25f);
        const float mid = brain().fillAmount();
        EXPECT_NE(mid, c.start);
        // The product is negative only when the sample lies outside the span from start to end,
        // whichever way the scale moves. Falling from 0.5 to 0.3 with a sample at 0.45 gives -0.05
        // * -0.15, which is positive.
        EXPECT_GE((mid - c.start) * (c.end - mid), 0.0f) << "beyond the target at " << mid;
        // With the first 0.25 this makes 1.05 seconds, past the tween's one second, so no slide is
        // left running when the next row sets its own start.
        Advance(scene.world, 0.8f);
        EXPECT_NEAR(brain().fillAmount(), c.end, 1e-5f);
        EXPECT_NEAR(ui().GetBrainScaleAmount(), c.end, 1e-5f);
    }
}

TEST_F(UiGaugesTest, StreakDisplayBlinksUntilHidden) {
    ui().ShowStreakUI();
    EXPECT_FALSE(scene.Obj(ui().BrainScaleGO).activeSelf());
    EXPECT_TRUE(scene.Obj(ui().progressHolder).activeSelf());
    EXPECT_TRUE(scene.Obj(ui().progressImage).activeSelf());
    EXPECT_FLOAT_EQ(gauge().fillAmount(), 0.7f);
    eng::Object& icon = scene.Obj(ui().streakIcon);
    EXPECT_TRUE(icon.activeSelf());
    // Hidden in [0.25, 0.5), shown in [0.5, 0.75), hidden again from 0.75...
    std::vector<bool> seen;
    // The steps add up to samples at 0.35, 0.6, 0.85 and 1.1 seconds, each well inside a
    // quarter-second phase, so a frame of rounding cannot flip the result.
    for (float t : {0.35f, 0.25f, 0.25f, 0.25f}) {
        Advance(scene.world, t);
        seen.push_back(icon.activeSelf());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    const glm::vec2 place = icon.GetComponent<eng::RectTransform>()->anchoredPosition;
    EXPECT_GE(place.x, -128.0f);
    EXPECT_LE(place.x, 127.0f);
    EXPECT_GE(place.y, 0.0f);
    EXPECT_LE(place.y, 299.0f);
    const float r = scene.Obj(ui().streakText).transform().localEulerAngles().z;
    // The angle reads back within 0 to 360, so a tilt of -30 appears as 330. Both ends of the
    // range are therefore accepted, with half a degree of slack.
    EXPECT_TRUE(r <= 30.5f || r >= 329.5f) << r;

    ui().HideStreakText();
    EXPECT_FALSE(scene.Obj(ui().streakText).activeSelf());
    EXPECT_FALSE(scene.Obj(ui().handIcon).activeSelf());
    // Two seconds span several blinks, so a sequence that outlived the hide would have switched
    // the icon on again.
    Advance(scene.world, 2.0f);
    EXPECT_FALSE(icon.activeSelf());
    EXPECT_EQ(scene.Obj(ui().handIcon).transform().localScale(), glm::vec3(1.0f));
}

TEST_F(UiGaugesTest, HidingTheStreakBeforeShowingItOnlyHides) {
    // No blinking sequence exists yet, so hiding must cope with an empty one and must not create
    // one.
    ui().HideStreakText();
    EXPECT_FALSE(scene.Obj(ui().streakText).activeSelf());
    EXPECT_FALSE(scene.Obj(ui().streakIcon).activeSelf());
    EXPECT_FALSE(scene.Obj(ui().handIcon).activeSelf());
    EXPECT_FALSE(static_cast<bool>(ui().gauges().blinkingSequence));
}

TEST_F(UiGaugesTest, HitEffectIgnoresRepeatsWhileFadingIn) {
    auto* volume = scene.Obj(ui().globalVolume).GetComponent<eng::PostProcessVolume>();
    volume->vignetteIntensity = 0.0f;
    ui().ShowHitEffect();
    EXPECT_TRUE(ui().hud().running);
    Advance(scene.world, 0.25f);
    const float halfway = volume->vignetteIntensity;
    EXPECT_GT(halfway, 0.0f);
    ui().ShowHitEffect(); // ignored: the first fade-in goes on to its end
    // These frames end just short of the half-second fade-in: the intensity is almost at its 0.225
    // peak while the latch is still set. A second hit that restarted the fade would leave it well
    // below that.
    Advance(scene.world, 14 * kFrame);
    EXPECT_NEAR(volume->vignetteIntensity, 0.225f, 0.002f);
    EXPECT_TRUE(ui().hud().running);
    Advance(scene.world, 0.1f);
    // The latch clears when the fade-in ends, not when the screen is clear again, which is why a
    // hit during the fade-out is accepted.
    EXPECT_FALSE(ui().hud().running);
    EXPECT_LT(volume->vignetteIntensity, 0.225f);
    // During the fade-out a new hit starts a new fade-in.
    ui().ShowHitEffect();
    EXPECT_TRUE(ui().hud().running);
    Advance(scene.world, 0.45f);
    EXPECT_TRUE(ui().hud().running);
    // 0.45 + 0.7 = 1.15 seconds covers the whole second fade-in and the fade-out after it.
    Advance(scene.world, 0.7f);
    EXPECT_NEAR(volume->vignetteIntensity, 0.0f, 1e-5f);
    EXPECT_FALSE(ui().hud().running);
}

TEST_F(UiGaugesTest, HapticsHonourTheVibrationSwitch) {
    eng::LogCapture log;
    ui().VibrateSuccessHaptics();
    ui().VibrateFailureHaptics();
    EXPECT_EQ(scene.feedback.played, (std::vector<std::string>{"success", "failure"}));
    ui().VibrationSettingClicked();
    ui().VibrateSuccessHaptics();
    ui().VibrateFailureHaptics();
    EXPECT_EQ(log.Count("Haptics Disabled"), 2);
    // The count is still two, so the calls made with the switch off were logged and never reached
    // the player.
    EXPECT_EQ(scene.feedback.played.size(), 2u);
    ui().VibrationSettingClicked();
    ui().VibrateFailureHaptics();
    EXPECT_EQ(scene.feedback.played.back(), "failure");
    EXPECT_EQ(scene.feedback.played.size(), 3u);
}

TEST_F(UiGaugesTest, TurboBadgePunchesThenHides) {
    eng::Object& badge = scene.Obj(ui().Turbo);
    // Switched off first, so that finding it on afterwards can only come from ShowTurbo.
    badge.SetActive(false);
    ui().ShowTurbo();
    EXPECT_TRUE(badge.activeSelf());
    Advance(scene.world, 0.6f);
    EXPECT_TRUE(badge.activeSelf());
    Advance(scene.world, 0.7f);
    EXPECT_FALSE(badge.activeSelf());
    // The punch must end at exactly normal size, or the badge would come back distorted the next
    // time it is shown.
    EXPECT_EQ(badge.transform().localScale(), glm::vec3(1.0f));
}

} // namespace
} // namespace pip::test
