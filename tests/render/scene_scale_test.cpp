#include "engine/render/scene_scale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

TEST(SceneScale, WindowsUpToTheBudgetKeepTheirSizeLargerOnesShrinkEvenly) {
    struct Case {
        glm::ivec2 window;
        int64_t maxPixels;
        glm::ivec2 scene;
    };
    const Case cases[] = {
        {{540, 960}, kDefaultScenePixels, {540, 960}},    // the guide pictures' size
        {{720, 1280}, kDefaultScenePixels, {720, 1280}},  // under the budget
        {{810, 1440}, kDefaultScenePixels, {810, 1440}},  // the budget itself
        {{1080, 1920}, kDefaultScenePixels, {810, 1440}}, // three quarters, not 809 from a cut
        {{1920, 1080}, kDefaultScenePixels, {1440, 810}}, // turned on its side
        {{1080, 1920}, 0, {1080, 1920}},                  // no limit
        {{1080, 1920}, -5, {1080, 1920}},
        {{0, 0}, kDefaultScenePixels, {0, 0}},            // minimised: nothing to scale
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneSizeFor(c.window, c.maxPixels), c.scene) << c.window.x << " x " << c.window.y;
    }
}

TEST(SceneScale, AShrunkSceneKeepsTheShapeAndNeverVanishes) {
    struct Case {
        glm::ivec2 window;
        int64_t maxPixels;
    };
    const Case cases[] = {{{1440, 2560}, kDefaultScenePixels}, {{1080, 2400}, kDefaultScenePixels},
                          {{1081, 1921}, kDefaultScenePixels}, {{4000, 3}, 1000}, {{1080, 1920}, 1}};
    for (const Case& c : cases) {
        const glm::ivec2 s = SceneSizeFor(c.window, c.maxPixels);
        SCOPED_TRACE(testing::Message() << c.window.x << " x " << c.window.y << " -> " << s.x << " x " << s.y);
        EXPECT_GE(s.x, 1);
        EXPECT_GE(s.y, 1);
        EXPECT_LE(s.x, c.window.x);
        EXPECT_LE(s.y, c.window.y);
        // Within a pixel of the window's shape in each direction.
        if (s.x > 1 && s.y > 1) {
            const double scale = double(s.x) / double(c.window.x);
            EXPECT_NEAR(double(s.y), double(c.window.y) * scale, 1.0 + scale);
            // About the budget: rounding may pass it by a row and a column.
            EXPECT_LE(int64_t(s.x) * s.y, c.maxPixels + s.x + s.y + 1);
        }
    }
}

} // namespace
} // namespace eng
