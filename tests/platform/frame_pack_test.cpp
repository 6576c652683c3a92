/*
 * Encodes small drawn pictures into a pack, parses it back and checks that order, size, rate and
 * pixels survive, then damages packs in chosen ways to see what is refused. Pictures are compared
 * by mean difference because JPEG does not give back the same bytes. The damage tests find their
 * place by counting newlines: three lines of text (format and version; size, rate and count; the
 * byte size of each frame) come before the picture data. Parse accepts a pack with a broken
 * picture, which shows only when that frame is decoded.
 */
#include "engine/platform/frame_pack.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// At this size the gradient fits a byte: x * 4 reaches 252 and y * 5 reaches 235. The hand-written
// packs below repeat 64 and 48 as text.
constexpr int kW = 64;
constexpr int kH = 48;

// A gradient with a dark square that moves one step per frame: each frame
// differs from the others where a mixed-up order would show.
std::vector<uint8_t> Frame(int index) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
            // The square is 12 wide and moves by 8, so frame 0 covers x 0 to 11 and frame 1 covers
            // 8 to 19. From index 8 on it lies outside the picture and all frames would look
            // alike.
            const bool square = x >= index * 8 && x < index * 8 + 12 && y >= 10 && y < 30;
            p[0] = square ? 20 : static_cast<uint8_t>(x * 4);
            p[1] = square ? 20 : static_cast<uint8_t>(y * 5);
            p[2] = square ? 20 : 200;
            p[3] = 255;
        }
    return rgba;
}

// Averages over every byte, alpha included. The loop follows the length of a, so b must be at
// least as long; the caller asserts equal sizes first.
double MeanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / static_cast<double>(a.size());
}

std::string Pack(int frames, double fps = 24.0) {
    std::vector<std::vector<uint8_t>> all;
    for (int i = 0; i < frames; ++i) all.push_back(Frame(i));
    std::string error;
    auto pack = eng::EncodeFramePack({kW, kH, fps}, all, 90, error);
    EXPECT_TRUE(pack.has_value()) << error;
    // A failed encode is recorded above and gives an empty string, so the calling test goes on
    // with bytes that Parse refuses.
    return pack.value_or("");
}

TEST(FramePack, EveryFrameComesBackInOrderNearlyAsDrawn) {
    eng::FramePack pack;
    std::string error;
    ASSERT_TRUE(pack.Parse(Pack(5, 12.5), "clip", error)) << error;
    EXPECT_EQ(pack.Layout().width, kW);
    EXPECT_EQ(pack.Layout().height, kH);
    EXPECT_DOUBLE_EQ(pack.Layout().framesPerSecond, 12.5);
    ASSERT_EQ(pack.FrameCount(), 5);
    // Five frames at 12.5 a second last 5 / 12.5 = 0.4 s.
    EXPECT_DOUBLE_EQ(pack.DurationSeconds(), 0.4);
    for (int i = 0; i < 5; ++i) {
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(pack.DecodeFrame(i, rgba)) << i;
        ASSERT_EQ(rgba.size(), Frame(i).size());
        // JPEG is lossy: close to its own frame, far from its neighbour's.
        EXPECT_LT(MeanDifference(rgba, Frame(i)), 3.0) << "frame " << i;
        // The remainder compares the last frame with the first, so every frame has a neighbour.
        EXPECT_GT(MeanDifference(rgba, Frame((i + 1) % 5)), 6.0) << "frame " << i << " looks like the next";
    }
    // An index one past the end or below zero must fail without touching the caller's buffer.
    std::vector<uint8_t> untouched{1, 2, 3};
    EXPECT_FALSE(pack.DecodeFrame(5, untouched));
    EXPECT_FALSE(pack.DecodeFrame(-1, untouched));
    EXPECT_EQ(untouched, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(FramePack, DamagedPacksAreRefusedByName) {
    const std::string good = Pack(3);
    // Each find starts after the newline before it, so this is the first byte after the third
    // line, where the picture data begins.
    const size_t tableEnd = good.find('\n', good.find('\n', good.find('\n') + 1) + 1) + 1;
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"another format", "\x89PNG\r\n" + good.substr(6)},
        {"a later version", "pipdash-frames 2" + good.substr(good.find('\n'))},
        {"no frames", "pipdash-frames 1\n64 48 24 0\n\n"},
        {"a frame count beyond reason", "pipdash-frames 1\n64 48 24 99999999\n1\n"},
        {"a zero frame rate", "pipdash-frames 1\n64 48 0 1\n5\nabcde"},
        {"a negative size", "pipdash-frames 1\n-64 48 24 1\n5\nabcde"},
        {"a frame table shorter than the count", "pipdash-frames 1\n64 48 24 3\n10 10\n"},
        {"a table that runs past the end", good.substr(0, tableEnd + 20)},
        {"a negative frame size", "pipdash-frames 1\n64 48 24 1\n-5\nabcde"},
    };
    for (const Case& c : cases) {
        eng::FramePack pack;
        std::string error;
        EXPECT_FALSE(pack.Parse(c.bytes, "promo.frames", error)) << c.what;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message opens with the pack's name.
        EXPECT_EQ(error.rfind("promo.frames: ", 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(pack.FrameCount(), 0) << c.what;
    }
}

TEST(FramePack, AFrameWhosePictureIsDamagedFailsAlone) {
    std::string bytes = Pack(3);
    // Overwrite the start of the second JPEG (its header) with zeros.
    const size_t tableEnd = bytes.find('\n', bytes.find('\n', bytes.find('\n') + 1) + 1) + 1;
    // Shows that the bytes parse before they are damaged.
    eng::FramePack probe;
    std::string error;
    ASSERT_TRUE(probe.Parse(bytes, "clip", error));
    // The third line starts with the first frame's size and stoul stops at the space after it:
    // "700 712 705" would give 700.
    const size_t firstSize = std::stoul(bytes.substr(bytes.find('\n', bytes.find('\n') + 1) + 1));
    // The second picture starts right after the first. Zeros replace bytes without moving any, so
    // the size table still holds and Parse succeeds.
    for (size_t i = 0; i < 16; ++i) bytes[tableEnd + firstSize + i] = 0;
    eng::FramePack pack;
    ASSERT_TRUE(pack.Parse(bytes, "clip", error)) << error;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(pack.DecodeFrame(0, rgba));
    EXPECT_FALSE(pack.DecodeFrame(1, rgba));
    EXPECT_TRUE(pack.DecodeFrame(2, rgba));
}

TEST(FramePack, EncodingRefusesFramesThatDoNotMatchTheSize) {
    std::string error;
    EXPECT_FALSE(eng::EncodeFramePack({kW, kH, 24}, {}, 80, error).has_value());
    EXPECT_EQ(error, "no frames");
    // Frame 0 has the right 64 * 48 * 4 = 12288 bytes and frame 1 only ten, so the message must
    // name index 1, counted from zero.
    std::vector<std::vector<uint8_t>> frames{Frame(0), std::vector<uint8_t>(10)};
    EXPECT_FALSE(eng::EncodeFramePack({kW, kH, 24}, frames, 80, error).has_value());
    EXPECT_NE(error.find("frame 1"), std::string::npos) << error;
    EXPECT_FALSE(eng::EncodeFramePack({kW, kH, 0}, {Frame(0)}, 80, error).has_value());
}

} // namespace
