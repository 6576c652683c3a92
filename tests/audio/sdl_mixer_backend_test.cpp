// Sound through the real mixer, captured by SDL's disk audio driver, which
// writes the device's output (signed 16-bit stereo here) to a file in real time.
#include "engine/audio/sdl_mixer_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "tests/platform/temp_folder.h"

namespace {

const std::string kAudio = PIPDASH_GENERATED_DIR "/audio/";

// Plays the looping music with a coin on top for a while at the given volume
// and answers the loudest captured sample.
int LoudestCapturedSample(float volume) {
    pip_test::TempFolder folder;
    std::string capture = folder.File("mix.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    {
        auto backend = eng::SdlMixerBackend::Open();
        if (!backend) {
            ADD_FAILURE() << "the disk driver did not open";
            return -1;
        }
        EXPECT_FALSE(backend->UsesDummyDriver());
        auto music = backend->LoadClip(kAudio + "music_loop.ogg");
        auto cash = backend->LoadClip(kAudio + "collect_cash.ogg");
        if (!music || !cash) {
            ADD_FAILURE() << "generated clips did not load";
            return -1;
        }
        EXPECT_NEAR(music->DurationSeconds(), 4.0, 0.01);
        eng::AudioSource source(*backend);
        source.SetVolume(volume);
        source.clip = music;
        source.loop = true;
        source.Play();
        source.PlayOneShot(cash);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        EXPECT_TRUE(source.IsPlaying());
    } // closing the device flushes the capture file
    std::ifstream in(capture, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GT(bytes.size(), 44100u) << "well under a quarter second was captured";
    int loudest = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t s;
        std::memcpy(&s, &bytes[i], 2);
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    return loudest;
}

TEST(SdlMixerBackend, CapturedMixIsLoudAtFullVolumeAndSilentAtZero) {
    EXPECT_GT(LoudestCapturedSample(1.0f), 4000);
    EXPECT_EQ(LoudestCapturedSample(0.0f), 0);
}

TEST(SdlMixerBackend, FallsBackToTheDummyDriverAndSaysSo) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    eng::LogCapture log;
    auto backend = eng::SdlMixerBackend::Open();
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(backend->UsesDummyDriver());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("dummy"), std::string::npos);
    EXPECT_EQ(backend->LoadClip(kAudio + "missing.wav"), nullptr);
}

} // namespace
