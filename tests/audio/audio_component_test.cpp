// The audio source of a scene object: its fields reach the backend (volume and
// clip even while sounds play), and scene data fills it in with clips from the
// asset library.
#include "engine/audio/audio_source_component.h"

#include <SDL_mixer.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#include "engine/audio/audio_asset.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/data/scene_loader.h"
#include "engine/time/frame_loop.h"

namespace eng {
namespace {

using Names = std::vector<std::string>;
constexpr float kFrame = 1.0f / 60.0f;

// Loads straight from the recording backend, with no asset library involved: "ice" becomes the
// path "sounds/ice.wav" and is listed under its bare name later. LoadClip hands out a pointer to
// const; the cast removes that for AssetRef while still sharing ownership of the same clip.
AssetRef<AudioClip> Clip(RecordingAudioBackend& backend, const std::string& name) {
    return {std::const_pointer_cast<AudioClip>(backend.LoadClip("sounds/" + name + ".wav")), name};
}

// Declared before the world: the world's objects let go of the backend as it goes.
struct SourceScene {
    RecordingAudioBackend audio;
    World world;
    AudioSourceComponent* source = nullptr;
    // Members are built in declaration order, so the backend already exists when these three loads
    // run.
    AssetRef<AudioClip> ice = Clip(audio, "ice"), fire = Clip(audio, "fire"), cash = Clip(audio, "cash");

    // The explicit template argument registers the recording under the AudioBackend interface. One
    // frame runs before any test body, so each test starts with a source that has already been
    // through the loop.
    SourceScene() {
        world.services.Set<AudioBackend>(&audio);
        source = &world.CreateObject("Sound")->AddComponent<AudioSourceComponent>();
        RunFrame(world, kFrame);
    }
    // Volumes come in the order of the voice map, which is keyed by id. The expectations below
    // rely on ids rising in starting order, whereas Audible() lists names alphabetically.
    std::vector<float> Volumes() const {
        std::vector<float> v;
        for (auto& [id, voice] : audio.Voices()) v.push_back(voice.volume);
        return v;
    }
};

TEST(AudioSourceComponent, AOneShotDuringALoopingClipPlaysBoth) {
    SourceScene s;
    s.source->clip = s.ice;
    s.source->loop = true;
    s.source->Play();
    s.source->PlayOneShot(s.cash);
    s.source->PlayOneShot(s.cash.get(), 0.5f); // by plain pointer: kept alive while it sounds
    // The looping clip started first but stands last, because the names are sorted. The same clip
    // appears once per voice, so two overlapping one-shots give "cash" twice.
    EXPECT_EQ(s.audio.Audible(), (Names{"cash", "cash", "ice"}));
    EXPECT_EQ(s.source->clip.get(), s.ice.get()) << "one-shots leave the own clip alone";
    EXPECT_TRUE(s.source->isPlaying());

    s.audio.Advance(1.5); // past the one-shots, not the loop
    RunFrame(s.world, kFrame);
    EXPECT_EQ(s.audio.Audible(), (Names{"ice"}));
    EXPECT_TRUE(s.source->isPlaying());
}

TEST(AudioSourceComponent, ReplacingTheClipStopsTheOldOne) {
    SourceScene s;
    s.source->clip = s.ice;
    s.source->Play();
    s.source->PlayOneShot(s.cash);

    // Through Play, as the path sounds do.
    s.source->clip = s.fire;
    // Play has to cut the voice of the former clip at once: no frame runs before the check. The
    // one-shot belongs to no clip field and must go on.
    s.source->Play();
    EXPECT_EQ(s.audio.Audible(), (Names{"cash", "fire"}));

    // By the field alone: the old clip is cut by the end of the frame, the new
    // one waits for Play.
    s.source->clip = s.ice;
    RunFrame(s.world, kFrame);
    EXPECT_EQ(s.audio.Audible(), (Names{"cash"}));
    EXPECT_FALSE(s.source->isPlaying());
    s.source->Play();
    EXPECT_EQ(s.audio.Audible(), (Names{"cash", "ice"}));

    s.source->Stop();
    EXPECT_EQ(s.audio.Audible(), (Names{"cash"})) << "Stop ends the own clip only";
}

TEST(AudioSourceComponent, VolumeZeroSilencesTheClipAndTheOneShots) {
    SourceScene s;
    s.source->clip = s.ice;
    s.source->loop = true;
    s.source->Play();
    s.source->PlayOneShot(s.cash, 0.5f);

    s.source->volume = 0; // as the sound switch writes it
    RunFrame(s.world, kFrame);
    EXPECT_TRUE(s.audio.Audible().empty());
    // No frame runs between this call and the check, so a one-shot has to take the source's
    // current volume as it starts. Waiting for the next frame's update would let it be heard
    // briefly.
    s.source->PlayOneShot(s.fire);
    EXPECT_TRUE(s.audio.Audible().empty()) << "a one-shot started while muted is silent at once";
    EXPECT_EQ(s.audio.Voices().size(), 3u) << "muted, not stopped";

    s.source->volume = 1;
    RunFrame(s.world, kFrame);
    // In starting order these are ice, cash and fire: 1 x 1, 1 x 0.5 and 1 x 1. Cash returning to
    // 0.5 shows that its scale is kept apart from the source volume; had only the product been
    // stored, the mute would have left 0 for good.
    EXPECT_EQ(s.Volumes(), (std::vector<float>{1.0f, 0.5f, 1.0f})) << "each one-shot keeps its own scale";
}

TEST(AudioSourceComponent, SwitchedOffOrGoneItFallsSilentAndWithoutABackendItIsQuiet) {
    SourceScene s;
    s.source->clip = s.ice;
    s.source->loop = true;
    s.source->Play();
    s.source->PlayOneShot(s.cash);
    // Deactivating must end the voices immediately, without a frame. Activating again brings
    // nothing back by itself, so the loop needs a new Play and the earlier one-shot stays gone.
    s.source->object().SetActive(false);
    EXPECT_TRUE(s.audio.Voices().empty()) << "one-shots included";
    s.source->object().SetActive(true);
    s.source->Play();
    EXPECT_EQ(s.audio.Audible(), (Names{"ice"}));
    s.world.Destroy(&s.source->object());
    RunFrame(s.world, kFrame);
    EXPECT_TRUE(s.audio.Voices().empty());

    // This world has no AudioBackend service. Play and PlayOneShot must then do nothing, even
    // though the clips handed over are valid ones from the other world's backend.
    World silent;
    auto& quiet = silent.CreateObject("Sound")->AddComponent<AudioSourceComponent>();
    quiet.clip = s.ice;
    quiet.Play();
    quiet.PlayOneShot(s.cash);
    RunFrame(silent, kFrame);
    EXPECT_FALSE(quiet.isPlaying());
}

// Every clip of the fixture scene is a generated sound effect.
constexpr const char* kAmbience = PIPDASH_AUDIO_FIXTURES "/ambience";

// The fixture folder supplies the scene and manifest, the generated folder the sound files. The
// loaders decode through the given backend, so each test declares the backend before the library,
// which makes it outlive the library. Call this before reading a manifest, because reading one
// already starts decoding.
void UseAmbienceAssets(AssetLibrary& assets, AudioBackend& backend) {
    assets.SetSearchRoots({kAmbience, PIPDASH_GENERATED_DIR});
    RegisterAudioLoaders(assets, backend);
}

TEST(AudioSourceComponent, SceneDataSetsItUpWithClipsDecodedOnce) {
    RecordingAudioBackend audio;
    AssetLibrary assets;
    World world;
    world.services.Set<AudioBackend>(&audio);
    UseAmbienceAssets(assets, audio);
    SceneLoader loader(kAmbience, assets);
    loader.Install(world);
    ASSERT_TRUE(world.LoadSceneNow(0)) << loader.lastError();

    auto* ambience = world.Find("Ambience")->GetComponent<AudioSourceComponent>();
    auto* effects = world.Find("Effects")->GetComponent<AudioSourceComponent>();
    EXPECT_TRUE(ambience->loop);
    EXPECT_FLOAT_EQ(ambience->volume, 0.5f);
    EXPECT_EQ(ambience->clip->Name(), "walk_on_ice") << "the recording backend still names the clip";
    EXPECT_EQ(ambience->clip.get(), effects->clip.get()) << "two names of one file share one clip";

    // No frame has run since the load, so the voice must have been started by LoadSceneNow itself.
    ASSERT_EQ(audio.Voices().size(), 1u) << "only the source that plays on awake sounds";
    const auto& voice = audio.Voices().begin()->second;
    EXPECT_EQ(voice.clip->Name(), "walk_on_ice");
    EXPECT_TRUE(voice.loop);
    EXPECT_FLOAT_EQ(voice.volume, 0.5f);

    effects->PlayOneShot(assets.Get<AudioClip>("cash"));
    // The asset is asked for by its manifest name "cash", but a clip is listed by the stem of its
    // file, collect_cash.
    EXPECT_EQ(audio.Audible(), (Names{"collect_cash", "walk_on_ice"}));
}

TEST(AudioSourceComponent, TheManifestsSoundsDecodedAheadAreTheMixersOwnDecoding) {
    // SDL reads this variable when audio is opened, so it must be set before Open. The dummy
    // driver needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = SdlMixerBackend::Open();
    ASSERT_NE(mixer, nullptr);
    AssetLibrary assets;
    UseAmbienceAssets(assets, *mixer);
    const std::string generated = PIPDASH_GENERATED_DIR;
    // Two names of one file are one file to decode; reading the manifest starts them.
    assets.LoadManifest(std::string(kAmbience) + "/manifest.json");
    EXPECT_EQ(assets.FilesOfKind("audio"),
              (Names{generated + "/audio/collect_cash.ogg", generated + "/audio/walk_on_ice.ogg"}));
    for (const char* name : {"cash", "iceLoop"}) {
        const auto ahead = assets.Get<AudioClip>(name);
        ASSERT_NE(ahead->Chunk(), nullptr) << name;
        // This decodes the file a second time, past the library, as the reference. The std::string
        // around "cash" matters: two plain char pointers would be compared by address.
        const auto here = mixer->LoadClip(assets.FindFile(std::string("audio/") + (name == std::string("cash") ? "collect_cash.ogg" : "walk_on_ice.ogg")));
        ASSERT_NE(here, nullptr);
        // Equal lengths must be asserted first, since memcmp reads the reference's length from
        // both buffers and would run past a shorter one.
        ASSERT_EQ(ahead->Chunk()->alen, here->Chunk()->alen) << name;
        EXPECT_EQ(std::memcmp(ahead->Chunk()->abuf, here->Chunk()->abuf, here->Chunk()->alen), 0)
            << name << ": decoded ahead, the samples differ from the mixer's own";
        EXPECT_DOUBLE_EQ(ahead->DurationSeconds(), here->DurationSeconds());
    }
}

TEST(AudioSourceComponent, TheMixerDecodesTheClipsTheSceneNames) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = SdlMixerBackend::Open();
    ASSERT_NE(mixer, nullptr);
    AssetLibrary assets;
    UseAmbienceAssets(assets, *mixer);
    assets.LoadManifest(std::string(kAmbience) + "/manifest.json");
    auto clip = assets.Get<AudioClip>("cash");
    ASSERT_NE(clip->Chunk(), nullptr);
    EXPECT_GT(clip->DurationSeconds(), 0.0);

    // A manifest entry without a file is a data error that names the asset.
    assets.AddEntry("nothing", {{"kind", "audio"}});
    // AddEntry stands outside the try, so accepting the incomplete entry is expected and the error
    // has to come from Get.
    try {
        assets.Get<AudioClip>("nothing");
        ADD_FAILURE() << "an audio entry without a file loaded";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("\"nothing\""), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace eng
