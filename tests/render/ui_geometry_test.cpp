#include "engine/render/ui_geometry.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <limits>

namespace eng {
namespace {

float Area(const std::vector<glm::vec2>& tris) {
    float a = 0.0f;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        glm::vec2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
        a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

bool Covers(const std::vector<glm::vec2>& tris, glm::vec2 p) {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        glm::vec2 a = tris[i], b = tris[i + 1], c = tris[i + 2];
        auto side = [](glm::vec2 o, glm::vec2 d, glm::vec2 q) { return (d.x - o.x) * (q.y - o.y) - (d.y - o.y) * (q.x - o.x); };
        float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
    }
    return false;
}

UiQuad Fill(FillMethod method, float amount, FillOrigin origin, bool clockwise = true) {
    UiQuad q;
    q.fill = method;
    q.fillAmount = amount;
    q.fillOrigin = origin;
    q.fillClockwise = clockwise;
    return q;
}

TEST(UiGeometry, FilledAreaIsTheFillAmount) {
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        for (FillOrigin o : {FillOrigin::Left, FillOrigin::Right, FillOrigin::Bottom, FillOrigin::Top}) {
            // A radial fill sweeps an angle, not an area; the two agree at every
            // eighth of a turn, where the sweep meets a corner or an edge's middle.
            std::vector<float> amounts = {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.875f, 1.0f};
            if (m != FillMethod::Radial360) amounts.insert(amounts.end(), {0.1f, 0.3f, 0.7f, 0.99f});
            for (float amount : amounts) {
                for (bool cw : {true, false}) {
                    std::vector<glm::vec2> tris;
                    FillTriangles(Fill(m, amount, o, cw), tris);
                    EXPECT_NEAR(Area(tris), amount, 1e-4f)
                        << "method " << int(m) << " origin " << int(o) << " amount " << amount << " cw " << cw;
                }
            }
        }
    }
    std::vector<glm::vec2> none;
    FillTriangles(Fill(FillMethod::None, 0.2f, FillOrigin::Left), none);
    EXPECT_NEAR(Area(none), 1.0f, 1e-6f); // no fill method: the amount does not matter
}

TEST(UiGeometry, FillsGrowFromTheirOrigin) {
    struct Case {
        const char* what;
        UiQuad quad;
        glm::vec2 filled, empty;
    };
    Case cases[] = {
        {"horizontal from left", Fill(FillMethod::Horizontal, 0.3f, FillOrigin::Left), {0.1f, 0.5f}, {0.5f, 0.5f}},
        {"horizontal from right", Fill(FillMethod::Horizontal, 0.3f, FillOrigin::Right), {0.9f, 0.5f}, {0.5f, 0.5f}},
        {"vertical from bottom", Fill(FillMethod::Vertical, 0.3f, FillOrigin::Bottom), {0.5f, 0.1f}, {0.5f, 0.5f}},
        {"vertical from top", Fill(FillMethod::Vertical, 0.3f, FillOrigin::Top), {0.5f, 0.9f}, {0.5f, 0.5f}},
        // A quarter turn clockwise from the top covers the top-right quadrant.
        {"radial top cw", Fill(FillMethod::Radial360, 0.25f, FillOrigin::Top, true), {0.75f, 0.75f}, {0.25f, 0.75f}},
        {"radial top ccw", Fill(FillMethod::Radial360, 0.25f, FillOrigin::Top, false), {0.25f, 0.75f}, {0.75f, 0.75f}},
        {"radial bottom cw", Fill(FillMethod::Radial360, 0.25f, FillOrigin::Bottom, true), {0.25f, 0.25f}, {0.75f, 0.25f}},
        {"radial right cw", Fill(FillMethod::Radial360, 0.25f, FillOrigin::Right, true), {0.75f, 0.25f}, {0.75f, 0.75f}},
        // A tenth of a turn is 36 degrees of sweep, whatever area that cuts from the square.
        {"radial right ccw, a tenth", Fill(FillMethod::Radial360, 0.1f, FillOrigin::Right, false),
         glm::vec2(0.5f) + 0.3f * glm::vec2(std::cos(glm::radians(33.0f)), std::sin(glm::radians(33.0f))),
         glm::vec2(0.5f) + 0.3f * glm::vec2(std::cos(glm::radians(39.0f)), std::sin(glm::radians(39.0f)))},
        {"radial left cw, three quarters", Fill(FillMethod::Radial360, 0.75f, FillOrigin::Left, true), {0.75f, 0.25f},
         {0.25f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<glm::vec2> tris;
        FillTriangles(c.quad, tris);
        EXPECT_TRUE(Covers(tris, c.filled));
        EXPECT_FALSE(Covers(tris, c.empty));
    }
}

TEST(UiGeometry, QuadsArePlacedByPivotRotationAndUvRect) {
    UiQuad q;
    q.center = {100, 200};
    q.size = {40, 20};
    q.pivot = {0, 0}; // bottom-left corner at the centre point
    q.rotation = glm::half_pi<float>();
    q.uvRect = {0.5f, 0.0f, 1.0f, 0.5f};
    q.tint = {1, 0, 0, 1};
    std::vector<UiVertex> verts;
    std::vector<UiBatch> batches;
    BuildUiGeometry({q}, verts, batches);
    ASSERT_EQ(verts.size(), 6u);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : verts) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_EQ(v.color, q.tint);
        // uv lands inside the rect, with v turned into texture rows counted from the top.
        EXPECT_GE(v.uv.x, 0.5f - 1e-6f);
        EXPECT_GE(v.uv.y, 0.5f - 1e-6f);
    }
    // Turned a quarter counter-clockwise about its bottom-left corner: the
    // 40-wide rectangle now stands 40 tall, to the left of the pivot.
    EXPECT_NEAR(lo.x, 80.0f, 1e-3f);
    EXPECT_NEAR(hi.x, 100.0f, 1e-3f);
    EXPECT_NEAR(lo.y, 200.0f, 1e-3f);
    EXPECT_NEAR(hi.y, 240.0f, 1e-3f);
}

TEST(UiGeometry, BatchesFollowSubmissionOrderAndSkipInvisibleQuads) {
    UiQuad a;
    a.size = {10, 10};
    a.texture = 3;
    UiQuad b = a;
    b.texture = 4;
    UiQuad hidden = a;
    hidden.tint.a = 0.0f;
    UiQuad empty = a;
    empty.fill = FillMethod::Horizontal;
    empty.fillAmount = 0.0f;
    std::vector<UiVertex> verts;
    std::vector<UiBatch> batches;
    BuildUiGeometry({a, a, b, hidden, empty, a}, verts, batches);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].texture, 3u);
    EXPECT_EQ(batches[0].vertexCount, 12u);
    EXPECT_EQ(batches[1].texture, 4u);
    EXPECT_EQ(batches[2].texture, 3u); // not merged with the first: it must draw over b
    EXPECT_EQ(batches[2].firstVertex, 18u);
    EXPECT_EQ(verts.size(), 24u);
}

TEST(UiGeometry, ABatchKnowsTheMostOfItsTextureAPixelSpans) {
    UiQuad wide; // the whole texture over 200 x 50 pixels
    wide.size = {200, 50};
    UiQuad slice = wide; // a stretched middle column of a nine-slice: no width of the texture
    slice.size = {80, 10};
    slice.uvRect = {0.5f, 0.0f, 0.5f, 0.25f};
    UiQuad mirrored = wide; // a flipped rect spans as much
    mirrored.size = {-100, 50};
    mirrored.uvRect = {1.0f, 0.0f, 0.0f, 1.0f};
    UiQuad turned = wide;
    turned.rotation = 0.3f;
    struct Case {
        const char* what;
        std::vector<UiQuad> quads;
        glm::vec2 expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"one quad", {wide}, {1.0f / 200, 1.0f / 50}},
        {"the most of each axis over the batch", {wide, slice}, {1.0f / 200, 0.025f}},
        {"a mirrored quad by its size", {mirrored}, {1.0f / 100, 1.0f / 50}},
        {"a turned quad takes the filter for any footprint", {wide, turned}, {inf, inf}},
    };
    for (const Case& c : cases) {
        std::vector<UiVertex> verts;
        std::vector<UiBatch> batches;
        BuildUiGeometry(c.quads, verts, batches);
        ASSERT_EQ(batches.size(), 1u) << c.what;
        EXPECT_FLOAT_EQ(batches[0].uvPerPixel.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(batches[0].uvPerPixel.y, c.expected.y) << c.what;
    }
}

} // namespace
} // namespace eng
