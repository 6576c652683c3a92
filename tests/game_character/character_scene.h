/*
 * CharacterScene owns a world and its recording services. Its constructor builds the objects, runs
 * one frame and drops that frame's sounds, so a test starts with a clean sound list.
 * CharacterSetup carries the choices that must be in place before that frame. A test then drives
 * the scene with Advance or hands over contacts with Enter, Stay and Exit, and reads the outcome
 * from the widgets and the recorded events. The accessors follow handles without a null check, so
 * they hold only while the objects behind them live.
 */
#pragma once
// A small stand-in for the level around the character, built in code: the
// ledger, the sound manager, the flow controller, the interface controller
// with the widgets the contacts and the finale drive, and the runner rig with
// the Player (CharacterControl, animator, collider) and its model. Services
// are recording backends; contacts are handed to the behaviour as the
// physics step would, with the other side's collider.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source_component.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/physics/collider.h"

#include "engine/platform/preference_store.h"
#include "engine/platform/publisher_sink.h"
#include "engine/render/post_process.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/character/character_control.h"
#include "game/flow/game_controller.h"
#include "game/flow/score_manager.h"
#include "game/flow/sound_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/game_character/physics_setup.h"

namespace pip::test {

// Advance turns seconds into whole frames of this length, so 0.2 s is 12 frames.
constexpr float kFrame = 1.0f / 60.0f;

// What a test sets on the character before its first frame.
struct CharacterSetup {
    bool isBot = false;
    int maxCoins = 0;
    eng::TemplateRef coins;
    eng::TemplateRef confetti;
    // Contacts from the physics world (a kinematic Player) instead of by hand.
    bool physics = false;

    // Each setter returns the same object so that calls chain. CharacterScene takes its setup by
    // value, so passing a chained temporary is fine: it is copied before it dies.
    CharacterSetup& Bot() { isBot = true; return *this; }
    CharacterSetup& Coins(int pool, eng::TemplateRef tpl) { maxCoins = pool; coins = std::move(tpl); return *this; }
    CharacterSetup& Confetti(eng::TemplateRef tpl) { confetti = std::move(tpl); return *this; }
    CharacterSetup& Physics() { physics = true; return *this; }
};

class CharacterScene {
public:
    // Services, and physics when asked for, go in before Build creates the first object, so no
    // component is added to a world that lacks them.
    explicit CharacterScene(CharacterSetup setup = {}) {
        world.services.Set<eng::PublisherSink>(&publisher);
        world.services.Set<eng::PreferenceStore>(&prefs);
        world.services.Set<eng::AudioBackend>(&audio);
        if (setup.physics) InstallPhysics(world);
        Build(setup);
        eng::RunFrame(world, kFrame);
        // The result is thrown away on purpose: the call moves the sound cursor past whatever the
        // first frame played.
        TakeSounds();
    }

    CharacterControl& cc() { return *cc_.Get(); }
    UIManager& ui() { return *ui_.Get(); }
    GameController& flow() { return *GameController::Instance.Get(); }
    ScoreManager& ledger() { return *ScoreManager::Instance.Get(); }
    eng::Object& player() { return cc().object(); }
    eng::Object& rig() { return *player().parent(); }
    // Child 0 because Build creates Model before WinShow; swapping those two would return the
    // hidden object here.
    eng::Object& model() { return *player().GetChild(0); }
    eng::Animator& animator() { return *cc().animator.Get(); }

    // Steps whole frames for `seconds` of real time, tapping on the frames
    // listed (seconds from now).
    void Advance(float seconds, const std::vector<float>& tapsAt = {}) {
        // Adding a half rounds to the nearest frame: 5.9 s gives 354. Plain truncation could lose
        // a frame when the float quotient lands just under a whole number.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        std::vector<int> tapFrames;
        // A tap at 0.5 s falls on frame 30. One that rounds to the frame count or beyond matches
        // no frame and is dropped.
        for (float t : tapsAt) tapFrames.push_back(static_cast<int>(t / kFrame + 0.5f));
        for (int i = 0; i < frames; ++i) {
            if (std::find(tapFrames.begin(), tapFrames.end(), i) != tapFrames.end()) {
                // The press goes in before this frame and the release after it, so the release
                // belongs to the next frame run. After a tap on the last frame it waits for the
                // next Advance.
                input.Down({270.0f, 480.0f});
                eng::RunFrame(world, kFrame, &input);
                input.Up({270.0f, 480.0f});
                continue;
            }
            eng::RunFrame(world, kFrame, &input);
        }
    }

    // An object the character can touch, with a trigger box; `parent` places
    // it in a prop's hierarchy.
    eng::Object& Prop(const std::string& name, const std::string& tag, eng::Object* parent = nullptr) {
        eng::Object* o = world.CreateObject(name, parent);
        o->SetTag(tag);
        o->AddComponent<eng::BoxCollider>().isTrigger = true;
        return *o;
    }
    // Has no tag and no collider, so it cannot be passed to Enter, Stay or Exit, which need the
    // object's collider.
    eng::Object& Plain(const std::string& name, eng::Object* parent = nullptr) {
        return *world.CreateObject(name, parent);
    }

    // Contacts as the physics step hands them over.
    void Enter(eng::Object& o) { cc().OnTriggerEnter(*o.GetComponent<eng::Collider>()); }
    // Calls CharacterControl directly, so it works without physics and other behaviours on the
    // Player hear nothing. One call stands for one physics step of contact.
    void Stay(eng::Object& o) { cc().OnTriggerStay(*o.GetComponent<eng::Collider>()); }
    void Exit(eng::Object& o) { cc().OnTriggerExit(*o.GetComponent<eng::Collider>()); }

    // Clip names started since the last call, in order.
    std::vector<std::string> TakeSounds() {
        std::vector<std::string> out;
        for (size_t i = soundsSeen_; i < audio.events.size(); ++i)
            if (audio.events[i].kind == eng::RecordingAudioBackend::EventKind::Play) out.push_back(audio.events[i].clip);
        // The cursor also passes the stop events, so a second call with nothing new returns an
        // empty list.
        soundsSeen_ = audio.events.size();
        return out;
    }
    // Takes its own starting index and leaves the TakeSounds cursor alone. Callers note
    // audio.events.size() before acting and pass it here.
    int StopsSince(size_t from) const {
        int n = 0;
        for (size_t i = from; i < audio.events.size(); ++i)
            if (audio.events[i].kind == eng::RecordingAudioBackend::EventKind::Stop) ++n;
        return n;
    }
    // Counts over the scene's whole life, not since the last call.
    int FinishedReports() const {
        return static_cast<int>(std::count_if(publisher.calls.begin(), publisher.calls.end(),
                                              [](const auto& c) { return !c.started; }));
    }

    float BrainScale() { return ui().BrainScale.Get()->fillAmount(); }
    void SetBrainScale(float f) { ui().BrainScale.Get()->SetFillAmount(f); }
    float TapGauge() { return ui().progressImage.Get()->fillAmount(); }
    float Vignette() { return ui().globalVolume.Get()->GetComponent<eng::PostProcessVolume>()->vignetteIntensity; }

    // The services outlive the world, whose last objects still use them.
    eng::RecordingPublisherSink publisher;
    eng::PreferenceStore prefs; // never opened: lives in memory
    eng::RecordingAudioBackend audio;
    eng::ScriptedInputBackend input;
    // Declared after the services because members are destroyed in reverse order; moved above
    // them, the world would outlive what its objects use.
    eng::World world;
    eng::Handle<eng::Object> winShow;      // the Player's child 1, shown at the full finale's end
    eng::Handle<eng::Object> cameraTarget; // WinCameraTarget
    eng::Handle<eng::CameraRig> finaleRig;
    eng::Handle<eng::RectTransform> coinTarget;

private:
    // The name goes into both the clip and the reference; TakeSounds reports clips by name.
    static eng::AssetRef<eng::AudioClip> Clip(const std::string& name) {
        eng::AssetRef<eng::AudioClip> ref;
        ref.asset = std::make_shared<eng::AudioClip>(name, 1.0);
        ref.name = name;
        return ref;
    }
    template <class T>
    T& Widget(const std::string& name, eng::Object* parent) {
        eng::Object* o = world.CreateObject(name, parent);
        o->AddComponent<eng::RectTransform>();
        return o->AddComponent<T>();
    }
    eng::Object* Rect(const std::string& name, eng::Object* parent) {
        eng::Object* o = world.CreateObject(name, parent);
        o->AddComponent<eng::RectTransform>();
        return o;
    }

    // Fields are filled with objects that already exist, which sets the order: widgets and finale
    // camera before CharacterControl, the Player before GameController.
    void Build(const CharacterSetup& setup) {
        eng::World& w = world;
        w.CreateObject("ScoreManager")->AddComponent<ScoreManager>();

        eng::Object* soundObject = w.CreateObject("SoundManager");
        soundObject->AddComponent<eng::AudioSourceComponent>();
        SoundManager& sm = soundObject->AddComponent<SoundManager>();
        sm.collectCash = Clip("collectCash");
        sm.collectIce = Clip("collectIce");
        sm.collectFire = Clip("collectFire");
        sm.walkOnIce = Clip("walkOnIce");
        sm.walkOnFire = Clip("walkOnFire");
        sm.tap = Clip("tap");
        sm.win = Clip("win");
        sm.honeyIncrease = Clip("honeyIncrease");
        sm.wrongSFX = Clip("wrongSFX");

        eng::Object* canvas = Rect("Canvas", nullptr);
        UIManager& u = w.CreateObject("UIManager")->AddComponent<UIManager>();
        ui_ = &u;
        u.progressHolder = Rect("ProgressHolder", canvas);
        u.progressImage = &Widget<eng::Image>("Progress", u.progressHolder.Get());
        u.progressHolder.Get()->SetActive(false);
        u.streakText = &Widget<eng::Text>("StreakText", canvas);
        u.streakIcon = Rect("StreakIcon", canvas);
        u.handIcon = Rect("HandIcon", canvas);
        u.BrainScaleGO = Rect("BrainScaleFrame", canvas);
        u.BrainScale = &Widget<eng::Image>("BrainScale", u.BrainScaleGO.Get());
        // Half full leaves room both ways: three fire continues take 3 * 0.1 / 1.5 = 0.2, down to
        // 0.3.
        u.BrainScale.Get()->SetFillAmount(0.5f);
        u.globalVolume = w.CreateObject("GlobalVolume");
        u.globalVolume.Get()->AddComponent<eng::PostProcessVolume>();
        u.gameOverLostPanel = Rect("LostPanel", canvas);
        u.gameOverWonPanel = Rect("WonPanel", canvas);
        u.gameOverWonPanel.Get()->SetActive(false);
        u.money = &Widget<eng::Text>("Money", canvas);
        coinTarget = &Widget<eng::RectTransform>("CoinTarget", canvas);

        eng::Object* runner = w.CreateObject("Runner");
        eng::Object* player = w.CreateObject("Player", runner);
        player->SetTag("Player");
        player->transform().SetLocalPosition({1.5f, 0.0f, 0.0f});
        eng::Object* model = w.CreateObject("Model", player);
        model->transform().SetLocalPosition({0.7f, 0.1f, 0.2f});
        eng::Object* shown = w.CreateObject("WinShow", player);
        shown->SetActive(false);
        winShow = shown;
        // Solid, while the boxes made by Prop are triggers, so their contacts arrive as trigger
        // callbacks.
        player->AddComponent<eng::BoxCollider>().isTrigger = false;
        if (setup.physics) AddKinematicBody(*player);
        eng::Animator& anim = model->AddComponent<eng::Animator>();

        eng::Object* camObject = w.CreateObject("FinaleCam");
        finaleRig = &camObject->AddComponent<eng::CameraRig>();
        camObject->SetActive(false);
        cameraTarget = w.CreateObject("WinCameraTarget");

        CharacterControl& c = player->AddComponent<CharacterControl>();
        cc_ = &c;
        c.animator = &anim;
        c.camFinaleWin = finaleRig;
        c.WinCameraTarget = cameraTarget;
        c.targetCoinsPos = coinTarget;
        // Copied once, before the first frame; changing a CharacterSetup afterwards does nothing.
        c.isBot = setup.isBot;
        c.maxCoins = setup.maxCoins;
        c.coinsTemplate = setup.coins;
        c.ConfettiPatricle = setup.confetti;

        GameController& gc = w.CreateObject("GameController")->AddComponent<GameController>();
        gc.player = player;
    }

    eng::Handle<CharacterControl> cc_;
    eng::Handle<UIManager> ui_;
    // Index of the first audio event TakeSounds has not looked at. Clearing audio.events without
    // resetting it would make the next call miss plays.
    size_t soundsSeen_ = 0;
};

} // namespace pip::test
