// The surviving sound manager: one instance across reloads, mute carried with
// it, the path sounds replacing one another, the music loop following its
// switch through reloads, and the sounds of a wrong tile and of every button.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/dominos/missing_part_generator.h"
#include "game/flow/game_events.h"
#include "tests/game_ui/ui_scene.h"

namespace pip::test {
namespace {

TEST(SoundManager, SurvivesReloadsAndRemovesTheDuplicates) {
    UiScene scene;
    scene.Load();
    SoundManager* first = SoundManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    for (int reload = 0; reload < 2; ++reload) {
        scene.ui().Retry();
        eng::RunFrame(scene.world, kFrame); // the reload; its duplicate goes at the end of the next frame
        eng::RunFrame(scene.world, kFrame);
        EXPECT_EQ(SoundManager::Instance.Get(), first);
        EXPECT_EQ(scene.world.FindObjectsOfType<SoundManager>().size(), 1u);
    }
    EXPECT_EQ(scene.loads, 3);
}

TEST(SoundManager, MutedEverythingStillRunsAtVolumeZero) {
    UiScene scene;
    scene.prefs.SetInt("IsMusicOn", 0); // the effects alone
    scene.Load();
    SoundManager& sound = scene.sound();
    sound.Mute();
    for (auto play : {&SoundManager::PlayButton, &SoundManager::PlayWin, &SoundManager::PlayWalkOnIce,
                      &SoundManager::PlayCollectCash, &SoundManager::PlayBridgeFreeze})
        (sound.*play)();
    EXPECT_TRUE(scene.audio.Audible().empty());
    EXPECT_FALSE(scene.audio.Voices().empty());
    sound.UnMute();
    eng::RunFrame(scene.world, kFrame);
    EXPECT_EQ(scene.audio.Audible(), (std::vector<std::string>{"button", "walkOnIce", "win"}));
}

TEST(SoundManager, PathSoundsReplaceEachOtherAndStopEndsThem) {
    UiScene scene;
    scene.prefs.SetInt("IsMusicOn", 0); // the effects alone
    scene.Load();
    SoundManager& sound = scene.sound();
    sound.PlayWalkOnIce();
    sound.PlayWin();
    sound.PlayWalkOnFire();
    EXPECT_EQ(scene.audio.Audible(), (std::vector<std::string>{"walkOnFire", "win"}));
    EXPECT_FALSE(sound.audioSource.Get()->loop);
    sound.Stop();
    EXPECT_EQ(scene.audio.Audible(), (std::vector<std::string>{"win"}));
}


// The voices of one clip sounding now.
int Sounding(const eng::RecordingAudioBackend& audio, const std::string& clip) {
    int n = 0;
    for (const auto& [id, voice] : audio.Voices())
        if (voice.clip->Name() == clip) ++n;
    return n;
}

int Started(const eng::RecordingAudioBackend& audio, const std::string& clip) {
    int n = 0;
    for (const auto& e : audio.events)
        if (e.kind == eng::RecordingAudioBackend::EventKind::Play && e.clip == clip) ++n;
    return n;
}

TEST(SoundManager, TheMusicLoopsWhileItsSwitchIsOnAndPlaysOnThroughReloads) {
    UiScene scene;
    scene.Load();
    EXPECT_EQ(Sounding(scene.audio, "music"), 1) << "on by default";
    for (const auto& [id, voice] : scene.audio.Voices()) EXPECT_TRUE(voice.loop) << "the music is the only voice";
    for (int reload = 0; reload < 2; ++reload) {
        scene.ui().Retry();
        eng::RunFrames(scene.world, 2, kFrame);
    }
    EXPECT_EQ(Started(scene.audio, "music"), 1) << "a new level does not restart it";
    EXPECT_EQ(Sounding(scene.audio, "music"), 1);

    // The sound switch leaves it alone; the music switch stops and starts it.
    scene.ui().SoundSettingClicked();
    EXPECT_EQ(Sounding(scene.audio, "music"), 1);
    scene.ui().MusicSettingClicked();
    EXPECT_EQ(scene.prefs.GetInt("IsMusicOn"), 0);
    EXPECT_EQ(Sounding(scene.audio, "music"), 0);
    scene.ui().Retry();
    eng::RunFrames(scene.world, 2, kFrame);
    EXPECT_EQ(Sounding(scene.audio, "music"), 0) << "stored off, a reload keeps it off";
    scene.ui().MusicSettingClicked();
    EXPECT_EQ(Sounding(scene.audio, "music"), 1);
    EXPECT_EQ(Started(scene.audio, "music"), 2);
}

TEST(SoundManager, AWrongTileHasItsOwnSoundEvenWithVibrationOff) {
    UiScene scene;
    scene.prefs.SetInt("IsVibrationOn", 0);
    scene.Load();
    scene.world.CreateObject("Events")->AddComponent<GameEvents>();
    scene.world.CreateObject("Dominos");
    // A chain standing at 1_2 with its three gaps laid by hand.
    eng::Object* section = scene.world.CreateObject("Puzzle");
    MissingPartGenerator& puzzle = section->AddComponent<MissingPartGenerator>();
    puzzle.lastID = "1_2";
    for (const char* id : {"2_4", "4_2", "2_6"}) {
        eng::Object* piece = scene.world.CreateObject(id, section);
        piece->SetActive(false);
        puzzle.InstantiatedDominos.push_back(piece->handle());
    }
    puzzle.ValidateCurrentDominoPiece("4_2");
    EXPECT_EQ(Started(scene.audio, "wrongTile"), 1);
    EXPECT_EQ(Started(scene.audio, "wrongSFX"), 0) << "the loss's sound is the loss's";
    puzzle.ValidateCurrentDominoPiece("2_4");
    EXPECT_EQ(Started(scene.audio, "wrongTile"), 1) << "a right tile is not refused";
}

} // namespace
} // namespace pip::test
