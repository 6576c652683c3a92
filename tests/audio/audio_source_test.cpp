/*
 * Drives AudioSource directly against a recording backend, with no world or frame loop, so each
 * call must show its effect at once. The fixture loads three clips through a clip library; the
 * tests then set the source's clip and loop, play, and read back what the backend holds: sounding
 * names, voices with their volumes, and the ordered event log. Time passes only when a test calls
 * Advance, which is how one-shots run out while a loop goes on.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/recording_audio_backend.h"

namespace {
using eng::AudioSource;
using eng::RecordingAudioBackend;
using Names = std::vector<std::string>;

class AudioSourceTest : public ::testing::Test {
protected:
    // Must stay above the library and the clips, which are initialised from it in this order.
    RecordingAudioBackend backend;
    eng::AudioClipLibrary clips{backend};
    eng::AudioClipPtr ice = clips.Get("sounds/walk_on_ice.wav");
    eng::AudioClipPtr fire = clips.Get("sounds/walk_on_fire.wav");
    eng::AudioClipPtr cash = clips.Get("sounds/collect_cash.wav");
};

TEST_F(AudioSourceTest, OneShotsOverlapTheLoopingClipAndEachOther) {
    AudioSource source(backend);
    source.clip = ice;
    source.loop = true;
    source.Play();
    source.PlayOneShot(cash);
    source.PlayOneShot(cash, 0.5f);
    EXPECT_EQ(backend.Audible(), (Names{"collect_cash", "collect_cash", "walk_on_ice"}));
    EXPECT_EQ(source.clip, ice) << "a one-shot leaves the source's own clip alone";

    backend.Advance(1.5); // past the one-shots' length, not the loop's
    EXPECT_EQ(backend.Audible(), (Names{"walk_on_ice"}));
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayingAReplacedClipStopsTheOldOneAndStopLeavesOneShots) {
    AudioSource source(backend);
    source.clip = ice;
    source.Play();
    source.PlayOneShot(cash);
    source.clip = fire;
    source.Play();
    EXPECT_EQ(backend.Audible(), (Names{"collect_cash", "walk_on_fire"}));
    using Kind = RecordingAudioBackend::EventKind;
    std::vector<std::pair<Kind, std::string>> events;
    for (auto& e : backend.events) events.push_back({e.kind, e.clip});
    // Audible() alone could not show this order, as both orders end with the same voices; the
    // event log tells them apart.
    EXPECT_EQ(events, (std::vector<std::pair<Kind, std::string>>{{Kind::Play, "walk_on_ice"},
                                                                 {Kind::Play, "collect_cash"},
                                                                 {Kind::Stop, "walk_on_ice"},
                                                                 {Kind::Play, "walk_on_fire"}}))
        << "the old clip stops before the new one starts";

    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(backend.Audible(), (Names{"collect_cash"}));

    // Play restarts from the start: a new voice, the old one stopped.
    source.Play();
    // The second Play must replace the voice of the first, so one voice of this clip remains
    // rather than two.
    source.Play();
    int fireVoices = 0;
    for (auto& [id, voice] : backend.Voices()) fireVoices += voice.clip == fire;
    EXPECT_EQ(fireVoices, 1);
    // The last map entry has the highest id and is therefore the newest voice. It does not loop,
    // as this test leaves loop unset.
    EXPECT_FALSE(backend.Voices().rbegin()->second.loop);
}

TEST_F(AudioSourceTest, VolumeZeroSilencesTheClipAndOneShotsAlreadySounding) {
    AudioSource source(backend);
    source.clip = ice;
    source.loop = true;
    source.Play();
    source.PlayOneShot(cash, 0.5f);
    source.SetVolume(0);
    EXPECT_TRUE(backend.Audible().empty());
    source.PlayOneShot(cash);
    EXPECT_TRUE(backend.Audible().empty()) << "a one-shot while muted is silent too";
    EXPECT_EQ(backend.Voices().size(), 3u) << "muted, not stopped";

    source.SetVolume(1);
    std::vector<float> volumes;
    for (auto& [id, voice] : backend.Voices()) volumes.push_back(voice.volume);
    EXPECT_EQ(volumes, (std::vector<float>{1.0f, 0.5f, 1.0f})) << "each one-shot keeps its own scale";
}

TEST_F(AudioSourceTest, ClipsAreDecodedOnceAndAGoneSourceTakesItsSoundsAlong) {
    EXPECT_EQ(clips.Get("sounds/walk_on_ice.wav"), ice);
    // The fixture fetched three different paths; asking again for one of them must not add a
    // fourth entry.
    EXPECT_EQ(clips.Size(), 3u);
    {
        // The inner scope destroys the source while the backend lives on, so the empty voice list
        // afterwards is the work of its destructor.
        AudioSource source(backend);
        source.clip = ice;
        source.loop = true;
        source.Play();
        source.PlayOneShot(cash);
    }
    EXPECT_TRUE(backend.Voices().empty());
    AudioSource empty(backend);
    empty.Play(); // no clip: nothing, no crash
    empty.PlayOneShot(nullptr);
    EXPECT_TRUE(backend.Voices().empty());
}

} // namespace
