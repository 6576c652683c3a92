// The three persistent switches, the links and the promo video.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game_ui/ui_scene.h"

namespace pip::test {
namespace {

// Knob positions at the two ends of a switch. Tests compare them exactly, so a finished slide has
// to land on the end itself, not near it.
const glm::vec2 kOn(26, 0);
const glm::vec2 kOff(-33, 0);

// The pointers lead into the currently loaded scene; fetch the parts again after a reload.
struct SwitchParts {
    const char* key;
    eng::RectTransform* knob;
    eng::Image* background;
};

// The scene is not loaded in a SetUp, so each test can store preferences or set wire before its
// own Load().
class UiSettingsTest : public ::testing::Test {
protected:
    // Tests pick switches by index, so keep the order: 0 sound, 1 music, 2 vibration.
    std::vector<SwitchParts> Switches() {
        UIManager& u = scene.ui();
        return {{"IsSoundOn", u.soundKnob.Get(), u.SoundButton.Get()},
                {"IsMusicOn", u.MusicKnob.Get(), u.MusicButton.Get()},
                {"IsVibrationOn", u.VibrationKnob.Get(), u.VibrationButton.Get()}};
    }
    // Reads the effects source; the music plays through another one and is not covered by this
    // value.
    float Volume() { return scene.sound().audioSource.Get()->volume; }
    UiScene scene;
};

TEST_F(UiSettingsTest, FreshInstallCreatesEveryKeyOnAndSlidesTheKnobs) {
    scene.Load();
    for (const SwitchParts& s : Switches()) {
        SCOPED_TRACE(s.key);
        // The fallback of -1 tells a missing key from a stored 0 or 1.
        EXPECT_EQ(scene.prefs.GetInt(s.key, -1), 1);
        EXPECT_EQ(s.background->sprite.get(), scene.green.get());
        // Sliding from where the scene put it (0, 0), not placed at once.
        EXPECT_NE(s.knob->anchoredPosition, kOn);
    }
    EXPECT_EQ(Volume(), 1.0f);
    // These 33 frames outlast the slide, which the paused test below finds still under way after
    // 15.
    Advance(scene.world, 0.55f);
    for (const SwitchParts& s : Switches()) EXPECT_EQ(s.knob->anchoredPosition, kOn) << s.key;
}

// Load() runs a single frame, so finding the knob at its end here rules out a slide.
TEST_F(UiSettingsTest, StoredOffPlacesTheKnobAtOnceAndMutes) {
    scene.prefs.SetInt("IsSoundOn", 0);
    scene.Load();
    const SwitchParts sound = Switches()[0];
    EXPECT_EQ(sound.knob->anchoredPosition, kOff);
    EXPECT_EQ(sound.background->sprite.get(), scene.purple.get());
    EXPECT_EQ(Volume(), 0.0f);
    EXPECT_EQ(scene.prefs.GetInt("IsSoundOn", -1), 0);
    // The others were absent: created on.
    EXPECT_EQ(scene.prefs.GetInt("IsMusicOn", -1), 1);
}

TEST_F(UiSettingsTest, SwitchingSoundOffWhilePausedSlidesInRealTime) {
    scene.Load();
    // Lets the opening slide finish, so the knob starts from the on end and the halfway check
    // below measures only the new slide.
    Advance(scene.world, 0.6f);
    scene.ui().ShowSettingsMenu();
    scene.ui().SoundSettingClicked();
    EXPECT_EQ(scene.prefs.GetInt("IsSoundOn", -1), 0);
    EXPECT_EQ(Volume(), 0.0f);
    const SwitchParts sound = Switches()[0];
    EXPECT_EQ(sound.background->sprite.get(), scene.purple.get());
    Advance(scene.world, 0.25f);
    // After 15 frames at time scale 0 the knob is strictly between -33 and 26: it has moved
    // although game time stands still, and it has not jumped.
    EXPECT_GT(sound.knob->anchoredPosition.x, kOff.x);
    EXPECT_LT(sound.knob->anchoredPosition.x, kOn.x);
    Advance(scene.world, 0.3f);
    EXPECT_EQ(sound.knob->anchoredPosition, kOff);
    EXPECT_EQ(scene.world.time.timeScale, 0.0f);
    // A one-shot now plays at volume 0; the music has its own switch.
    scene.sound().PlayButton();
    EXPECT_EQ(scene.audio.Audible(), std::vector<std::string>{"music"});
}

TEST_F(UiSettingsTest, MusicSwitchTouchesOnlyItsOwnParts) {
    scene.Load();
    Advance(scene.world, 0.6f);
    scene.ui().MusicSettingClicked();
    Advance(scene.world, 0.6f);
    const auto parts = Switches();
    EXPECT_EQ(scene.prefs.GetInt("IsMusicOn", -1), 0);
    EXPECT_EQ(parts[1].knob->anchoredPosition, kOff);
    EXPECT_EQ(parts[1].background->sprite.get(), scene.purple.get());
    // The sound and vibration switches, which must keep both their stored value and their knob
    // position.
    for (int i : {0, 2}) {
        EXPECT_EQ(scene.prefs.GetInt(parts[i].key, -1), 1);
        EXPECT_EQ(parts[i].knob->anchoredPosition, kOn);
    }
    EXPECT_EQ(Volume(), 1.0f);
    EXPECT_TRUE(scene.ui().IsVibrationOn());
}

// The stored 7 is read as on, written back as 1 in the first frame, and one click then takes it to
// 0.
TEST_F(UiSettingsTest, AnyStoredValueButZeroCountsAsOn) {
    scene.prefs.SetInt("IsVibrationOn", 7);
    scene.Load();
    EXPECT_TRUE(scene.ui().IsVibrationOn());
    EXPECT_EQ(scene.prefs.GetInt("IsVibrationOn"), 1); // the first frame re-stores the state
    scene.ui().VibrationSettingClicked();
    EXPECT_EQ(scene.prefs.GetInt("IsVibrationOn"), 0);
    EXPECT_FALSE(scene.ui().IsVibrationOn());
}

TEST_F(UiSettingsTest, SwitchesCarryAcrossAReload) {
    scene.Load();
    scene.ui().SoundSettingClicked();
    scene.ui().Retry();
    // The first frame carries out the reload and the second is the new scene's first, where the
    // stored switches are applied. The rebuilt knob starts at 0, so finding it at the off end
    // proves the value came from the preferences.
    eng::RunFrames(scene.world, 2, kFrame);
    EXPECT_EQ(scene.loads, 2);
    EXPECT_EQ(Switches()[0].knob->anchoredPosition, kOff);
    EXPECT_EQ(Volume(), 0.0f);
}

TEST_F(UiSettingsTest, LinksOpenTheBuildsTargets) {
    // There are two links but three clips to draw from, so the test sets currentVideo itself below
    // instead of relying on the draw.
    scene.wire = [](eng::World&, UIManager& u) { u.promoVidLinks = {"https://promo.test/a", "https://promo.test/b"}; };
    scene.Load();
    UIManager& u = scene.ui();
    u.settings().currentVideo = 1;
    u.FacebookSettingClicked();
    u.InstagramSettingClicked();
    u.TwitterSettingClicked();
    u.openRateURL();
    u.openCurrentPromoURL();
    EXPECT_EQ(scene.links.opened,
              (std::vector<std::string>{"https://fb.test/maker/videos", "https://ig.test/maker/?hl=en",
                                        "https://tw.test/maker", "https://store.test/details?id=com.pipdash.game",
                                        "https://promo.test/b"}));
}

TEST_F(UiSettingsTest, OnlyHttpsLinksReachTheOpenerAndTheRestAreLogged) {
    const struct {
        std::string url;
        bool opened;
    } cases[] = {
        {"https://promo.test/a?id=1", true},
        {"HTTPS://promo.test/b", true},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"http://promo.test/a", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://promo.test/a b", false},
        {"https://promo.test/\n--help", false},
        {std::string("https://promo.test/\x01"), false},
    };
    for (const auto& c : cases) {
        // Each link is the scene's promo link of a load of its own.
        scene.wire = [&c](eng::World&, UIManager& u) { u.promoVidLinks = {c.url}; };
        scene.Load();
        UIManager& u = scene.ui();
        // The recorder outlives the reload, so links from earlier rows have to be dropped here.
        scene.links.opened.clear();
        u.settings().currentVideo = 0;
        eng::LogCapture log;
        u.openCurrentPromoURL();
        EXPECT_EQ(scene.links.opened, c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
        EXPECT_EQ(log.Count("Link not opened, not an https address: " + c.url), c.opened ? 0 : 1) << c.url;
    }
    // The same holds for the build's own targets: a damaged settings file opens nothing.
    scene.links.opened.clear();
    // Changed after the load and without another one, so the test also requires the targets to be
    // read at the click.
    scene.settings.facebookUrl = "file:///home";
    scene.settings.storeDetailsUrl = "market://details";
    scene.ui().FacebookSettingClicked();
    scene.ui().openRateURL();
    EXPECT_TRUE(scene.links.opened.empty());
}

// Thirty loads are checked. With even, independent draws the chance of missing one of three clips
// is about 3 * (2/3)^30, or 1 in 64,000, so a failure points to the draw and hardly to luck.
TEST_F(UiSettingsTest, EachLoadDrawsItsPromoVideo) {
    std::set<int> drawn;
    scene.Load();
    for (int load = 0; load < 30; ++load) {
        UIManager& u = scene.ui();
        const int drawnVideo = u.settings().currentVideo;
        // Asserts rather than expects, because the value indexes promoVids just below.
        ASSERT_GE(drawnVideo, 0);
        ASSERT_LT(drawnVideo, 3);
        EXPECT_EQ(u.videoPlayer.Get()->clip.asset, u.promoVids[drawnVideo].asset);
        drawn.insert(drawnVideo);
        u.Retry();
        eng::RunFrames(scene.world, 2, kFrame);
    }
    EXPECT_EQ(drawn.size(), 3u);
}

} // namespace
} // namespace pip::test
