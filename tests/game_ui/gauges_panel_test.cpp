// The gauges and streak panel alone: the floors' questions about the gauges,
// the brain scale's slide and the streak display's blinking and rest.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/gauges_panel.h"
#include "tests/game_ui/panel_scene.h"

namespace pip::test {
namespace {

struct GaugesScene : PanelScene<GaugesPanel> {
    GaugesScene() {
        w.progressHolder = Plain("ProgressHolder");
        w.progressImage = &Widget<eng::Image>("Progress", w.progressHolder.Get());
        w.streakText = &Widget<eng::Text>("StreakText");
        w.streakIcon = Plain("StreakIcon");
        w.handIcon = Plain("HandIcon");
        w.brainScaleFrame = Plain("BrainScaleFrame");
        w.brainScale = &Widget<eng::Image>("BrainScale", w.brainScaleFrame.Get());
        w.brainScale.Get()->SetFillAmount(0.5f);
        for (eng::Object* o : {w.progressHolder.Get(), w.streakIcon.Get(), w.handIcon.Get()}) o->SetActive(false);
        w.streakText.Get()->object().SetActive(false);
        panel().Attach(*host(), events());
        panel().Take(w);
    }
    GaugesPanel::Widgets w;
};

// The finale's questions go through the hub: only the one asked is put,
// since asking whether the gauge is full snaps a nearly full one to full.
TEST(GaugesPanel, TheFloorsQuestionsAreAnsweredFromTheGauges) {
    GaugesScene s;
    GameEvents& events = s.events();
    eng::Image& gauge = *s.w.progressImage.Get();
    EXPECT_TRUE(events.InterfaceListens());
    EXPECT_EQ(events.BrainScale(), 0.5f);
    gauge.SetFillAmount(0.0f);
    events.onTapGaugeUp.Raise(0.4f);
    EXPECT_FLOAT_EQ(gauge.fillAmount(), 0.4f);
    events.onTapGaugeDown.Raise(0.395f);
    EXPECT_EQ(events.TapGaugeEmpty(), true);
    EXPECT_EQ(events.TapGaugeFull(), false);
    gauge.SetFillAmount(0.96f);
    EXPECT_EQ(events.TapGaugeEmpty(), false);
    EXPECT_FLOAT_EQ(gauge.fillAmount(), 0.96f) << "asking if it is empty leaves it";
    EXPECT_EQ(events.TapGaugeFull(), true);
    EXPECT_FLOAT_EQ(gauge.fillAmount(), 1.0f);

    s.host()->SetEnabled(false);
    EXPECT_FALSE(events.InterfaceListens());
    events.onTapGaugeDown.Raise(0.5f);
    EXPECT_FLOAT_EQ(gauge.fillAmount(), 1.0f) << "a disabled interface hears nothing";
}

// A change slides over a second by two thirds of its amount, within 0..1.
TEST(GaugesPanel, TheBrainScaleSlidesToItsTarget) {
    GaugesScene s;
    s.events().onBrainScaleUp.Raise(0.3f);
    s.Advance(0.5f);
    const float halfway = s.panel().GetBrainScaleAmount();
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 0.7f);
    s.Advance(0.6f);
    EXPECT_FLOAT_EQ(s.panel().GetBrainScaleAmount(), 0.7f);
    s.events().onBrainScaleDown.Raise(1.5f);
    s.Advance(1.1f);
    EXPECT_FLOAT_EQ(s.panel().GetBrainScaleAmount(), 0.0f);
}

TEST(GaugesPanel, TheStreakBlinksWhileShownAndRestsWhenHidden) {
    GaugesScene s;
    s.events().onStreakShown.Raise();
    EXPECT_FALSE(s.w.brainScaleFrame.Get()->activeSelf());
    EXPECT_TRUE(s.w.progressHolder.Get()->activeSelf());
    EXPECT_FLOAT_EQ(s.w.progressImage.Get()->fillAmount(), 0.7f);
    EXPECT_TRUE(s.w.streakText.Get()->object().activeSelf());
    EXPECT_TRUE(static_cast<bool>(s.panel().blinkingSequence));
    // The icon is off a quarter second at a time, somewhere new each blink.
    int offFrames = 0;
    for (int f = 0; f < 120; ++f) {
        s.Advance(PanelScene<GaugesPanel>::kFrame);
        if (!s.w.streakIcon.Get()->activeSelf()) ++offFrames;
    }
    EXPECT_GT(offFrames, 30);
    EXPECT_LT(offFrames, 90);

    s.events().onStreakHidden.Raise();
    EXPECT_FALSE(static_cast<bool>(s.panel().blinkingSequence));
    EXPECT_FALSE(s.w.streakIcon.Get()->activeSelf());
    EXPECT_FALSE(s.w.handIcon.Get()->activeSelf());
    EXPECT_EQ(s.w.handIcon.Get()->transform().localScale(), glm::vec3(1.0f)) << "the hand's punch ends at rest";
    s.Advance(1.0f);
    EXPECT_FALSE(s.w.streakIcon.Get()->activeSelf()) << "nothing blinks it back";
}

} // namespace
} // namespace pip::test
