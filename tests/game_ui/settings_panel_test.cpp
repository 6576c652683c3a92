// The settings panel alone: its pause holds while it is open (over a slow
// motion climbing back), its switches slide on real time while the game
// stands still, and its links open only web pages.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "game/flow/slow_mo_manager.h"
#include "game/ui/settings_keys.h"
#include "game/ui/settings_panel.h"
#include "tests/game_ui/panel_scene.h"

namespace pip::test {
namespace {

const glm::vec2 kOn(26, 0);
const glm::vec2 kOff(-33, 0);

struct SettingsScene : PanelScene<SettingsPanel> {
    explicit SettingsScene(std::vector<std::string> promoLinks = {}) {
        w.panel = Plain("SettingsPanel");
        w.panel.Get()->SetActive(false);
        for (auto* s : {&w.sound, &w.music, &w.vibration}) {
            s->face = &Widget<eng::Image>("Switch", w.panel.Get());
            s->knob = &Widget<eng::RectTransform>("Knob", w.panel.Get());
        }
        w.onFace.asset = std::make_shared<eng::Sprite>();
        w.offFace.asset = std::make_shared<eng::Sprite>();
        w.promoLinks = std::move(promoLinks);
        panel().Attach(*host());
        panel().Take(w);
        panel().Start();
    }
    eng::RectTransform& SoundKnob() { return *w.sound.knob.Get(); }

    SettingsPanel::Widgets w;
};

// The fall's slow motion is climbing back when the panel opens: the game
// stays still for as long as it is open, and resumes at full speed.
TEST(SettingsPanel, ThePauseHoldsOverASlowMotionRecovery) {
    SettingsScene s;
    SlowMoManager& slowMo = s.world.CreateObject("SlowMoManager")->AddComponent<SlowMoManager>();
    eng::Time& t = s.world.time;
    slowMo.DoSlowMotionEffect();
    s.Advance(0.5f);
    ASSERT_GT(t.timeScale, 0.05f);
    ASSERT_LT(t.timeScale, 1.0f);

    s.panel().ShowSettingsMenu();
    EXPECT_TRUE(s.w.panel.Get()->activeSelf());
    const double clock = t.time;
    s.Advance(5.0f);
    EXPECT_EQ(t.timeScale, 0.0f);
    EXPECT_EQ(t.time, clock);

    s.panel().HideSettingsPanel();
    EXPECT_FALSE(s.w.panel.Get()->activeSelf());
    s.Advance(0.1f);
    EXPECT_EQ(t.timeScale, 1.0f);
    EXPECT_FALSE(slowMo.recovering());
}

// A fresh install writes every switch on and slides the knobs there; a tap
// while the panel holds the game still slides on real time all the same.
TEST(SettingsPanel, TheSwitchesSlideWhileTheGameStandsStill) {
    SettingsScene s;
    for (const char* key : {kSoundKey, kMusicKey, kVibrationKey}) EXPECT_EQ(s.prefs.GetInt(key, -1), 1) << key;
    s.Advance(0.6f);
    EXPECT_EQ(s.SoundKnob().anchoredPosition, kOn);
    EXPECT_EQ(s.w.sound.face.Get()->sprite.get(), s.w.onFace.get());

    s.panel().ShowSettingsPanelPanel();
    s.panel().SoundSettingClicked();
    EXPECT_EQ(s.prefs.GetInt(kSoundKey, -1), 0);
    EXPECT_EQ(s.w.sound.face.Get()->sprite.get(), s.w.offFace.get());
    s.Advance(0.6f);
    EXPECT_EQ(s.SoundKnob().anchoredPosition, kOff);
    EXPECT_EQ(s.world.time.timeScale, 0.0f);
    EXPECT_TRUE(s.panel().IsVibrationOn());
    s.panel().VibrationSettingClicked();
    EXPECT_FALSE(s.panel().IsVibrationOn());
}

TEST(SettingsPanel, OnlyWebPagesOpen) {
    const struct {
        std::string link;
        bool opened;
    } rows[] = {{"https://promo.test/a", true}, {"file:///etc/passwd", false}, {"--help", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.link);
        SettingsScene s({"https://promo.test/other", row.link});
        s.panel().currentVideo = 1;
        eng::LogCapture log;
        s.panel().openCurrentPromoURL();
        EXPECT_EQ(s.links.opened, row.opened ? std::vector<std::string>{row.link} : std::vector<std::string>{});
        EXPECT_EQ(log.Count("Link not opened, not an https address: " + row.link), row.opened ? 0 : 1);
    }
}

} // namespace
} // namespace pip::test
