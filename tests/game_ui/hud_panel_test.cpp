// The start screen and HUD panel alone: the level label, the start tap, the
// hit effect on the vignette and the haptics behind the vibration switch.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/haptics.h"
#include "engine/render/post_process.h"
#include "engine/ui/text.h"
#include "game/ui/hud_panel.h"
#include "game/ui/settings_keys.h"
#include "tests/game_ui/panel_scene.h"

namespace pip::test {
namespace {

struct HudScene : PanelScene<HudPanel> {
    HudScene() {
        w.tapToStart = Plain("TapToStart");
        w.rateButton = Plain("RateButton");
        w.brainScaleFrame = Plain("BrainScaleFrame");
        w.brainScaleFrame.Get()->SetActive(false);
        w.levelText = &Widget<eng::Text>("LevelText");
        w.globalVolume = world.CreateObject("GlobalVolume");
        vignette = &w.globalVolume.Get()->AddComponent<eng::PostProcessVolume>();
        for (auto* set : {&w.successHaptics, &w.failureHaptics}) {
            set->asset = std::make_shared<eng::FeedbackSet>();
            set->asset->name = set == &w.successHaptics ? "success" : "failure";
        }
        panel().Attach(*host(), events());
        panel().Take(w);
    }
    HudPanel::Widgets w;
    eng::PostProcessVolume* vignette = nullptr;
};

TEST(HudPanel, TheLevelLabelAndTheStartTap) {
    HudScene s;
    eng::LogCapture log;
    s.events().onLevelNumber.Raise(4);
    EXPECT_EQ(s.w.levelText.Get()->text, "Level 4");
    EXPECT_EQ(log.Count("Now Level : 4"), 1);

    s.panel().TapToStartClicked();
    EXPECT_FALSE(s.w.tapToStart.Get()->activeSelf());
    EXPECT_FALSE(s.w.rateButton.Get()->activeSelf());
    EXPECT_TRUE(s.w.brainScaleFrame.Get()->activeSelf()) << "the brain scale comes up with play";
    EXPECT_EQ(s.publisher.calls, (std::vector<eng::RecordingPublisherSink::Call>{{true, std::nullopt, 0.0f}}));
}

// Darkened over half a second and faded back over the next; a hit while it
// darkens adds nothing.
TEST(HudPanel, AHitDarkensTheVignetteOnceAndFadesItBack) {
    HudScene s;
    s.events().onHit.Raise();
    s.Advance(0.25f);
    const float halfway = s.vignette->vignetteIntensity;
    EXPECT_GT(halfway, 0.0f);
    s.events().onHit.Raise();
    s.Advance(0.25f);
    EXPECT_NEAR(s.vignette->vignetteIntensity, 0.225f, 1e-3f);
    s.Advance(0.5f);
    EXPECT_NEAR(s.vignette->vignetteIntensity, 0.0f, 1e-3f);
    EXPECT_FALSE(s.panel().running);
}

// The darkening is the volume's tween: it runs on after the interface went,
// and its end must not reach the panel that went with it.
TEST(HudPanel, AHitWhoseInterfaceWentEndsDarkWithoutFadingBack) {
    HudScene s;
    s.events().onHit.Raise();
    s.Advance(0.25f);
    s.world.Destroy(&s.host()->object());
    s.Advance(1.0f);
    EXPECT_NEAR(s.vignette->vignetteIntensity, 0.225f, 1e-3f);
}

TEST(HudPanel, HapticsFollowTheVibrationSwitch) {
    const struct {
        int vibration; // the stored switch
        std::vector<std::string> played;
    } rows[] = {{1, {"success", "failure"}}, {0, {}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.vibration);
        HudScene s;
        s.prefs.SetInt(kVibrationKey, row.vibration);
        eng::LogCapture log;
        s.events().onSuccess.Raise();
        s.events().onFailure.Raise();
        EXPECT_EQ(s.feedback.played, row.played);
        EXPECT_EQ(log.Count("Haptics Disabled"), row.vibration ? 0 : 2);
    }
}

} // namespace
} // namespace pip::test
