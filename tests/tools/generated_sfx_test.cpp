// The build's generated sound effects: every clip the sound manager names is
// there, is a mono 44.1 kHz Ogg Vorbis file, and sounds (not silent, not
// clipped) as the synthesiser made it. The files are decoded by SDL2_mixer,
// as the game decodes them, into 16-bit mono at their own rate.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "tools/sfx_recipes.h"

namespace {

struct Decoded {
    int channels = 0;   // from the file's Vorbis identification header
    int sampleRate = 0;
    std::vector<int16_t> samples;
};

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

// The first Ogg page carries only the identification header: 27 bytes of
// page header, the segment table, then "\x01vorbis", version, channels, rate.
bool ReadVorbisHeader(const std::string& path, Decoded& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 28 || std::memcmp(b.data(), "OggS", 4) != 0) return false;
    const size_t packet = 27 + b[26];
    if (b.size() < packet + 16 || b[packet] != 1 || std::memcmp(&b[packet + 1], "vorbis", 6) != 0) return false;
    out.channels = b[packet + 11];
    out.sampleRate = static_cast<int>(Le(b, packet + 12, 4));
    return true;
}

class GeneratedSfx : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // Mono 16-bit at the sounds' own rate: the mixer then hands back the
        // decoded samples unconverted.
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        ASSERT_EQ(rate, 44100);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 1);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static bool Decode(const std::string& path, Decoded& out) {
        if (!ReadVorbisHeader(path, out)) return false;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return false;
        out.samples.resize(chunk->alen / 2);
        std::memcpy(out.samples.data(), chunk->abuf, out.samples.size() * 2);
        Mix_FreeChunk(chunk);
        return true;
    }
};

double Rms(const std::vector<double>& v) {
    double energy = 0;
    for (double s : v) energy += s * s;
    return v.empty() ? 0 : std::sqrt(energy / v.size());
}

TEST_F(GeneratedSfx, EveryClipOfTheSoundManagerIsThere) {
    std::vector<std::string> names;
    for (const auto& recipe : pip::gen::SfxRecipes()) names.push_back(recipe.name);
    for (const char* wanted : {"button", "collect_cash", "collect_ice", "collect_fire", "walk_on_ice", "walk_on_fire",
                               "tap", "bridge_freeze", "honey_increase", "win", "wrong_sfx", "wrong_tile", "music_loop"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
}

TEST_F(GeneratedSfx, FilesAreShortBrightAndUnclipped) {
    for (const auto& recipe : pip::gen::SfxRecipes()) {
        SCOPED_TRACE(recipe.name);
        Decoded wav;
        ASSERT_TRUE(Decode(PIPDASH_GENERATED_DIR "/audio/" + recipe.name + ".ogg", wav)) << Mix_GetError();
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.sampleRate, 44100);
        double seconds = static_cast<double>(wav.samples.size()) / wav.sampleRate;
        bool music = recipe.name == "music_loop";
        EXPECT_GT(seconds, 0.05);
        EXPECT_LE(seconds, music ? 8.0 : 2.0);
        int peak = 0;
        double energy = 0;
        for (int16_t s : wav.samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_GT(peak, 16000) << "too quiet";
        EXPECT_LT(peak, 32767) << "clipped";
        EXPECT_GT(std::sqrt(energy / wav.samples.size()), 1000) << "mostly silence";
        if (music) {
            // The loop must join without a jump: its last sample leads into its first.
            EXPECT_LT(std::abs(wav.samples.back() - wav.samples.front()), 2500);
        } else {
            EXPECT_LT(std::abs(static_cast<int>(wav.samples.back())), 200) << "ends with a click";
        }
    }
}

// Compression keeps what a player hears of each sound: its exact length (a
// loop that grew by a block would drift against the beat), its loudness, and
// its envelope (attack, swells and tail, window by window; a perceptual coder
// changes the waveform of noise, so samples are not compared one by one).
TEST_F(GeneratedSfx, CompressionKeepsLengthLoudnessAndEnvelope) {
    constexpr size_t kWindow = 1024; // about 23 ms
    for (const auto& recipe : pip::gen::SfxRecipes()) {
        SCOPED_TRACE(recipe.name);
        Decoded wav;
        ASSERT_TRUE(Decode(PIPDASH_GENERATED_DIR "/audio/" + recipe.name + ".ogg", wav)) << Mix_GetError();
        const std::vector<float> source = recipe.build().Samples();
        ASSERT_EQ(wav.samples.size(), source.size());
        std::vector<double> original, decoded;
        for (size_t i = 0; i < source.size(); ++i) {
            original.push_back(std::clamp(source[i], -1.0f, 1.0f) * 32767.0);
            decoded.push_back(wav.samples[i]);
        }
        const double level = Rms(original);
        EXPECT_NEAR(20 * std::log10(Rms(decoded) / level), 0.0, 0.5) << "loudness moved (dB)";
        // Windows quieter than a tenth of the sound's level are its fading
        // tail, where the coder's noise floor dominates any ratio.
        for (size_t at = 0; at + kWindow <= source.size(); at += kWindow) {
            const std::vector<double> a(original.begin() + at, original.begin() + at + kWindow);
            const std::vector<double> b(decoded.begin() + at, decoded.begin() + at + kWindow);
            if (Rms(a) < level * 0.1) continue;
            EXPECT_NEAR(20 * std::log10(Rms(b) / Rms(a)), 0.0, 1.5) << "envelope moved (dB) at sample " << at;
        }
    }
}

} // namespace
