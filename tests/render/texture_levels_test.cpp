// The levels a texture is uploaded with: premultiplied, each smaller level the
// rounded 2x2 mean of the one above, down to 1x1.
#include <gtest/gtest.h>

#include "engine/render/texture_levels.h"

namespace eng {
namespace {

TEST(TextureLevels, PremultipliedAndHalvedDownToOneTexel) {
    // 3 x 2: an odd width keeps its last column in the mean of the next level.
    const std::vector<uint8_t> rgba = {
        255, 0, 0, 255,   0, 255, 0, 128,   0, 0, 255, 0,
        255, 255, 255, 64, 10, 20, 30, 255, 200, 100, 50, 255,
    };
    TextureLevels t;
    MakeTextureLevels(3, 2, rgba.data(), t);
    ASSERT_EQ(t.levels.size(), 2u);
    EXPECT_EQ(t.levels[0].width, 3);
    EXPECT_EQ(t.levels[0].height, 2);
    EXPECT_EQ(t.levels[1].width, 1);
    EXPECT_EQ(t.levels[1].height, 1);
    const std::vector<uint8_t> top = {
        255, 0, 0, 255,  0, 128, 0, 128,  0, 0, 0, 0,
        64, 64, 64, 64,  10, 20, 30, 255, 200, 100, 50, 255,
    };
    EXPECT_EQ(t.levels[0].rgba, top);
    // The first 2x2 block: (255+0+64+10+2)/4 = 82, (0+128+64+20+2)/4 = 53, (0+0+64+30+2)/4 = 24, (255+128+64+255+2)/4 = 176.
    EXPECT_EQ(t.levels[1].rgba, (std::vector<uint8_t>{82, 53, 24, 176}));

    // Made again into the same levels (buffers kept): a smaller picture leaves nothing of the larger.
    const uint8_t one[4] = {100, 100, 100, 255};
    MakeTextureLevels(1, 1, one, t);
    ASSERT_EQ(t.levels.size(), 1u);
    EXPECT_EQ(t.levels[0].rgba, (std::vector<uint8_t>{100, 100, 100, 255}));
}

TEST(TextureLevels, ChainLengthsAndEmptyPictures) {
    const struct {
        int w, h;
        size_t levels;
    } cases[] = {{512, 512, 10}, {174, 111, 8}, {1, 64, 7}, {2, 1, 2}};
    for (const auto& c : cases) {
        std::vector<uint8_t> rgba(size_t(c.w) * size_t(c.h) * 4, 200);
        TextureLevels t;
        MakeTextureLevels(c.w, c.h, rgba.data(), t);
        EXPECT_EQ(t.levels.size(), c.levels) << c.w << "x" << c.h;
        EXPECT_EQ(t.levels.back().width, 1);
        EXPECT_EQ(t.levels.back().height, 1);
    }
    // Nothing to show still draws: one transparent texel.
    TextureLevels t;
    MakeTextureLevels(0, 5, nullptr, t);
    ASSERT_EQ(t.levels.size(), 1u);
    EXPECT_EQ(t.levels[0].rgba, (std::vector<uint8_t>{0, 0, 0, 0}));
}

} // namespace
} // namespace eng
