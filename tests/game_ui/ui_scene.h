/*
 * Runs the real interface, flow, money and sound components over a scene assembled in code. A test
 * may first fill prefs or set wire, then calls Load(), which goes through the world's loader into
 * Build() and runs one frame, in which the interface reads its stored state. From there the test
 * acts through ui(), flow(), ledger() and sound(), steps time with Advance() and checks widgets
 * and recording services. A reload comes back to Build(), which makes new objects and points the
 * handles at them, while the services, preferences, sprites and load count carry over. Several
 * accessors go through static instances, so keep one UiScene alive at a time.
 */
#pragma once
// A small stand-in for the game's scene, built in code: the ledger, the flow
// controller, the sound manager and the interface controller with every
// widget it drives. Loaded through the world's scene loader, so retries and
// next levels really reload it. Services are recording backends.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/audio/audio_source_component.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/feedback_player.h"
#include "engine/platform/haptics.h"
#include "engine/platform/links.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/publisher_sink.h"
#include "engine/render/post_process.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/video_player.h"
#include "game/character/character_control.h"
#include "game/flow/game_controller.h"
#include "game/flow/score_manager.h"
#include "game/flow/sound_manager.h"
#include "game/ui/ui_manager.h"

namespace pip::test {

constexpr float kFrame = 1.0f / 60.0f;

// Steps whole frames until `seconds` of real time have passed.
inline void Advance(eng::World& world, float seconds) {
    // Adding a half rounds to the nearest frame: 0.55 s is 33 frames, and without it a float
    // quotient just under 33 would be cut to 32. Less than half a frame, about 0.008 s, runs no
    // frame.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    eng::RunFrames(world, frames, kFrame);
}

// The world holds pointers to this object's members and a loader that captured this, so an
// instance has to stay at the address where it was constructed.
class UiScene {
public:
    UiScene() {
        green->name = "green";
        purple->name = "purple";
        // The rate link is put together from the next two values: the store address, then ?id= and
        // the application id.
        settings.applicationId = "com.pipdash.game";
        settings.storeDetailsUrl = "https://store.test/details";
        settings.facebookUrl = "https://fb.test/maker/videos";
        settings.instagramUrl = "https://ig.test/maker/?hl=en";
        settings.twitterUrl = "https://tw.test/maker";
        world.services.Set<eng::PublisherSink>(&publisher);
        world.services.Set<eng::PreferenceStore>(&prefs);
        world.services.Set<eng::LinkOpener>(&links);
        world.services.Set<eng::BuildSettings>(&settings);
        world.services.Set<eng::FeedbackPlayer>(&feedback);
        world.services.Set<eng::AudioBackend>(&audio);
        // The scene index is ignored, so a retry and a jump to the next level both rebuild this
        // same scene. Returning true reports the load as done.
        world.SetSceneLoader([this](eng::World& w, int) {
            Build(w);
            return true;
        });
    }

    // Loads the scene and runs its first frame.
    void Load() {
        // Build() has finished when this returns, but the interface has had no frame yet; the next
        // line gives it one. Preferences and wire must be set before this call to count in that
        // frame.
        world.LoadSceneNow(0);
        eng::RunFrame(world, kFrame);
    }

    // The handles are resolved at each call and dereferenced unchecked, so these need a Load()
    // first. After a reload call them again, since a reference kept from before belongs to the old
    // scene.
    UIManager& ui() { return *ui_.Get(); }
    GameController& flow() { return *GameController::Instance.Get(); }
    ScoreManager& ledger() { return *ScoreManager::Instance.Get(); }
    SoundManager& sound() { return *SoundManager::Instance.Get(); }
    CharacterControl& character() { return *character_.Get(); }
    eng::Object& Obj(const eng::Handle<eng::Object>& h) { return *h.Get(); }
    template <class W>
    eng::Object& Obj(const eng::Handle<W>& h) { return h.Get()->object(); }

    // The services outlive the world: its objects let go of them as it goes.
    eng::RecordingPublisherSink publisher;
    eng::PreferenceStore prefs; // never opened: lives in memory
    eng::RecordingLinkOpener links;
    eng::BuildSettings settings;
    eng::RecordingFeedbackPlayer feedback;
    eng::RecordingAudioBackend audio;
    eng::World world;
    std::shared_ptr<eng::Sprite> green = std::make_shared<eng::Sprite>();
    std::shared_ptr<eng::Sprite> purple = std::make_shared<eng::Sprite>();
    // Counts runs of Build(), the first load included, so one retry brings it to 2.
    int loads = 0;
    // More wiring of the interface, run at the end of every build: the panels
    // keep the references they hold at the interface's first frame, so a test
    // that adds widgets adds them here, before the load.
    std::function<void(eng::World&, UIManager&)> wire;

private:
    template <class T>
    static T& Widget(eng::World& w, const std::string& name, eng::Object* parent) {
        eng::Object* o = w.CreateObject(name, parent);
        o->AddComponent<eng::RectTransform>();
        return o->AddComponent<T>();
    }
    static eng::Object* Plain(eng::World& w, const std::string& name, eng::Object* parent) {
        eng::Object* o = w.CreateObject(name, parent);
        o->AddComponent<eng::RectTransform>();
        return o;
    }

    // Runs once for each load and starts from new objects, so state set on a widget is lost in a
    // reload unless it is set here or in wire.
    void Build(eng::World& w) {
        ++loads;
        w.CreateObject("ScoreManager")->AddComponent<ScoreManager>();
        eng::Object* soundObject = w.CreateObject("SoundManager");
        soundObject->AddComponent<eng::AudioSourceComponent>();
        SoundManager& sm = soundObject->AddComponent<SoundManager>();
        sm.Button = Clip("button");
        sm.walkOnIce = Clip("walkOnIce");
        sm.walkOnFire = Clip("walkOnFire");
        sm.win = Clip("win");
        sm.wrongSFX = Clip("wrongSFX");
        sm.wrongTile = Clip("wrongTile");
        sm.music = Clip("music");
        // The music has its own source on a child object, apart from the one on the sound object,
        // so a test can mute the effects and still find the music audible.
        sm.musicSource = &w.CreateObject("Music", soundObject)->AddComponent<eng::AudioSourceComponent>();

        eng::Object* canvas = Plain(w, "Canvas", nullptr);
        eng::Object* uiObject = w.CreateObject("UIManager");
        UIManager& u = uiObject->AddComponent<UIManager>();
        ui_ = &u;

        u.tapToStart = Plain(w, "TapToStart", canvas);
        u.rateButton = Plain(w, "RateButton", canvas);
        u.progressHolder = Plain(w, "ProgressHolder", canvas);
        u.progressImage = &Widget<eng::Image>(w, "Progress", u.progressHolder.Get());
        u.streakText = &Widget<eng::Text>(w, "StreakText", canvas);
        u.streakIcon = Plain(w, "StreakIcon", canvas);
        u.handIcon = Plain(w, "HandIcon", canvas);
        u.currentLevelText = &Widget<eng::Text>(w, "LevelText", canvas);
        u.AllStartsUI = Plain(w, "AllStartsUI", canvas);
        u.BrainScaleGO = Plain(w, "BrainScaleFrame", canvas);
        u.BrainScale = &Widget<eng::Image>(w, "BrainScale", u.BrainScaleGO.Get());
        // Half full is only the starting value; the full finale test raises it to 1 before
        // touching the win contact.
        u.BrainScale.Get()->SetFillAmount(0.5f);
        u.Turbo = &Widget<eng::RectTransform>(w, "Turbo", canvas);
        u.globalVolume = w.CreateObject("GlobalVolume");
        u.globalVolume.Get()->AddComponent<eng::PostProcessVolume>();
        // This panel is left active, unlike the won and settings panels below. The first-frame
        // test expects it hidden, which shows that the interface hides it by itself.
        u.gameOverLostPanel = Plain(w, "LostPanel", canvas);
        u.gameOverWonPanel = Plain(w, "WonPanel", canvas);
        u.gameOverWonPanel.Get()->SetActive(false);
        u.settingsPanel = Plain(w, "SettingsPanel", canvas);
        u.settingsPanel.Get()->SetActive(false);
        u.money = &Widget<eng::Text>(w, "Money", canvas);
        u.stageMoney = &Widget<eng::Text>(w, "StageMoney", canvas);
        u.multipliedStageMoney = &Widget<eng::Text>(w, "MultipliedStageMoney", canvas);
        u.luckWheelController = &Widget<eng::RectTransform>(w, "WheelPointer", u.gameOverWonPanel.Get());
        // The swing covers 60 degrees at 60 degrees a second, so one sweep takes one second. The
        // wheel test asserts these three values before it works out the expected angle from them.
        u.minWheelRotation = -30.0f;
        u.maxWheelRotation = 30.0f;
        u.WheelSpeed = 60.0f;
        u.wheelHint = Plain(w, "WheelHint", u.gameOverWonPanel.Get());
        u.MusicButton = &Widget<eng::Image>(w, "MusicSwitch", u.settingsPanel.Get());
        u.MusicKnob = &Widget<eng::RectTransform>(w, "MusicKnob", u.settingsPanel.Get());
        u.SoundButton = &Widget<eng::Image>(w, "SoundSwitch", u.settingsPanel.Get());
        u.soundKnob = &Widget<eng::RectTransform>(w, "SoundKnob", u.settingsPanel.Get());
        u.VibrationButton = &Widget<eng::Image>(w, "VibrationSwitch", u.settingsPanel.Get());
        u.VibrationKnob = &Widget<eng::RectTransform>(w, "VibrationKnob", u.settingsPanel.Get());
        // Both sprites belong to the fixture, not to one build, so tests can compare a switch's
        // background by pointer even after a reload.
        u.greenImage.asset = green;
        u.greenImage.name = "green";
        u.purpleImage.asset = purple;
        u.purpleImage.name = "purple";
        eng::Object* video = Plain(w, "PromoVideo", canvas);
        video->AddComponent<eng::Image>();
        u.videoPlayer = &video->AddComponent<eng::VideoPlayer>();
        // The promo test expects draws from 0 to 2 and all three values seen, so change it along
        // with this list. Clips are new in each build: compare them with the current promoVids. No
        // links are set here; tests add them through wire.
        for (const char* name : {"promo_a", "promo_b", "promo_c"}) {
            eng::AssetRef<eng::VideoClip> clip;
            clip.asset = std::make_shared<eng::VideoClip>(eng::VideoClip{name, std::string(name) + ".mp4"});
            clip.name = name;
            u.promoVids.push_back(clip);
        }
        u.successHapticsFeedback = Feedback("success");
        u.failureHapticsFeedback = Feedback("failure");

        // The runner's Player: its model first, the finale's reward object second.
        eng::Object* player = w.CreateObject("Player");
        player->SetTag("Player");
        w.CreateObject("Model", player);
        w.CreateObject("Reward", player)->SetActive(false);
        character_ = &player->AddComponent<CharacterControl>();

        w.CreateObject("GameController")->AddComponent<GameController>();
        // Coming last, wire sees the finished scene and can replace anything assigned above. It is
        // empty unless a test sets it, and calling an empty std::function would throw.
        if (wire) wire(w, u);
    }

    eng::AssetRef<eng::AudioClip> Clip(const std::string& name) {
        eng::AssetRef<eng::AudioClip> ref;
        ref.asset = std::make_shared<eng::AudioClip>(name, 1.0);
        ref.name = name;
        return ref;
    }

    static eng::AssetRef<eng::FeedbackSet> Feedback(const std::string& name) {
        eng::AssetRef<eng::FeedbackSet> ref;
        ref.asset = std::make_shared<eng::FeedbackSet>();
        ref.asset->name = name;
        ref.name = name;
        return ref;
    }

    eng::Handle<UIManager> ui_;
    eng::Handle<CharacterControl> character_;
};

} // namespace pip::test
