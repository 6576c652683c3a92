/*
 * Checks generated shape pictures from their pixels alone, with no stored reference images. The
 * first test compares covered area with the geometric formula and samples single pixels for
 * position. The second looks at edge softness, shading, and the size and slicing border that come
 * with a finished sprite.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/sprite_factory.h"

namespace eng {
namespace {

// Share of the picture that is covered, counting partial coverage.
float Coverage(const Bitmap& p) {
    // Summed as double, since 4096 small fractions added in float would lose precision.
    double sum = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) sum += p.AlphaAt(x, y) / 255.0;
    return float(sum / (double(p.width) * double(p.height)));
}

TEST(SpriteFactory, ShapesCoverWhatTheyShould) {
    struct Probe {
        int x, y; // pixel, y down from the top row
        bool covered;
    };
    // An area of 0 means no area is checked, as for the star. The ring's formula gives pi * (1024
    // - 576) / 4096, about 0.344.
    struct Case {
        const char* name;
        Bitmap picture;
        float area; // covered share of the square
        std::vector<Probe> probes;
    } cases[] = {
        {"circle", SpriteFactory::Circle(64), 3.14159f / 4, {{32, 32, true}, {1, 1, false}, {62, 32, true}}},
        {"ring", SpriteFactory::Ring(64, 8), 3.14159f * (32 * 32 - 24 * 24) / (64 * 64), {{32, 32, false}, {32, 3, true}}},
        {"rounded rectangle", SpriteFactory::RoundedRect(64, 64, 16), 1 - (4 - 3.14159f) * 16 * 16 / (64 * 64),
         {{0, 0, false}, {32, 0, true}, {0, 32, true}, {63, 63, false}}},
        {"triangle", SpriteFactory::Triangle(64, 64), 0.5f, {{32, 4, true}, {4, 4, false}, {2, 62, true}, {60, 4, false}}},
        {"star", SpriteFactory::Star(64), 0.0f, {{32, 32, true}, {32, 2, true}, {2, 2, false}, {32, 60, false}}},
    };
    for (const Case& c : cases) {
        // ASSERT ends the test here, so no pixel is read from a picture of the wrong size.
        ASSERT_EQ(c.picture.width, 64) << c.name;
        ASSERT_EQ(c.picture.rgba.size(), 64u * 64u * 4u) << c.name;
        if (c.area > 0) {
            EXPECT_NEAR(Coverage(c.picture), c.area, 0.02f) << c.name;
        }
        for (const Probe& p : c.probes)
            EXPECT_EQ(c.picture.AlphaAt(p.x, p.y) > 128, p.covered) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST(SpriteFactory, EdgesAreSmoothAndPipsAreShaded) {
    Bitmap dot = SpriteFactory::Circle(64);
    int partial = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (uint8_t a = dot.AlphaAt(x, y); a > 0 && a < 255) ++partial;
    // The circumference is about 201 pixels, so 100 leaves ample room, while a hard edge would
    // give 0.
    EXPECT_GT(partial, 100) << "a one-pixel soft edge all round";

    Bitmap pip = SpriteFactory::Pip(64);
    // Reads the red byte of a pixel; the row length 64 must match the size passed to Pip.
    auto grey = [&](int x, int y) { return pip.rgba[(size_t(y) * 64 + size_t(x)) * 4]; };
    EXPECT_GT(grey(28, 28), grey(32, 61)) << "brighter near the middle than at the rim";

    // Rounded rectangles come ready to be sliced by their corner radius.
    auto panel = SpriteFactory::Make({SpriteShape::RoundedRect, 96, 64, 20.0f});
    EXPECT_EQ(panel->size, glm::ivec2(96, 64));
    EXPECT_EQ(panel->border, glm::vec4(20.0f));
}

} // namespace
} // namespace eng
