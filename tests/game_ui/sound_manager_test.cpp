// The surviving sound manager: one instance across reloads, mute carried with
// it, and the path sounds replacing one another.
#include <gtest/gtest.h>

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

} // namespace
} // namespace pip::test
