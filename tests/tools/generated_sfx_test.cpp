// The build's generated sound effects: every clip the sound manager names is
// there, is a valid 16-bit WAV, and sounds (not silent, not clipped).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "tools/sfx_recipes.h"

namespace {

struct Wav {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    std::vector<int16_t> samples;
};

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

bool ReadWav(const std::string& path, Wav& wav) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0) return false;
    if (Le(b, 20, 2) != 1) return false; // PCM
    wav.channels = static_cast<int>(Le(b, 22, 2));
    wav.sampleRate = static_cast<int>(Le(b, 24, 4));
    wav.bits = static_cast<int>(Le(b, 34, 2));
    uint32_t dataBytes = Le(b, 40, 4);
    if (std::memcmp(&b[36], "data", 4) != 0 || 44 + dataBytes != b.size()) return false;
    wav.samples.resize(dataBytes / 2);
    std::memcpy(wav.samples.data(), &b[44], dataBytes);
    return true;
}

TEST(GeneratedSfx, EveryClipOfTheSoundManagerIsThere) {
    std::vector<std::string> names;
    for (const auto& recipe : pip::gen::SfxRecipes()) names.push_back(recipe.name);
    for (const char* wanted : {"button", "collect_cash", "collect_ice", "collect_fire", "walk_on_ice", "walk_on_fire",
                               "tap", "bridge_freeze", "honey_increase", "win", "wrong_sfx", "wrong_tile", "music_loop"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
}

TEST(GeneratedSfx, FilesAreShortBrightAndUnclipped) {
    for (const auto& recipe : pip::gen::SfxRecipes()) {
        SCOPED_TRACE(recipe.name);
        Wav wav;
        ASSERT_TRUE(ReadWav(PIPDASH_GENERATED_DIR "/audio/" + recipe.name + ".wav", wav));
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.sampleRate, 44100);
        EXPECT_EQ(wav.bits, 16);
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

} // namespace
