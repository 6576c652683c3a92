#include "engine/render/camera_math.h"
#include "engine/render/shadow_fit.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace eng {
namespace {

CameraView LookingAlongZ() {
    CameraView c;
    c.position = {0, 0, 0};
    return c;
}

TEST(CameraMath, WorldAxesLandWhereALeftHandedYUpCameraShowsThem) {
    const glm::ivec2 size{540, 960};
    struct Case {
        const char* what;
        glm::quat rotation;
        glm::vec3 point;
        int side; // -1 left half, +1 right half, 0 centre column
        int vertical;
    };
    glm::quat yaw90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Case cases[] = {
        {"+X is right", glm::quat(1, 0, 0, 0), {2, 0, 10}, +1, 0},
        {"-X is left", glm::quat(1, 0, 0, 0), {-2, 0, 10}, -1, 0},
        {"+Y is up", glm::quat(1, 0, 0, 0), {0, 2, 10}, 0, +1},
        {"ahead is centre", glm::quat(1, 0, 0, 0), {0, 0, 10}, 0, 0},
        // +90 degrees about Y turns the view from +Z to +X; its right is then -Z.
        {"yawed: ahead is +X", yaw90, {10, 0, 0}, 0, 0},
        {"yawed: -Z is right", yaw90, {10, 0, -2}, +1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraView cam = LookingAlongZ();
        cam.rotation = c.rotation;
        glm::vec3 s = WorldToScreen(cam, size, c.point);
        ASSERT_GT(s.z, 0.0f);
        ASSERT_LT(s.z, 1.0f);
        float dx = s.x - size.x / 2.0f, dy = s.y - size.y / 2.0f;
        if (c.side == 0) EXPECT_NEAR(dx, 0.0f, 0.5f); else EXPECT_GT(dx * c.side, 20.0f);
        if (c.vertical == 0) EXPECT_NEAR(dy, 0.0f, 0.5f); else EXPECT_GT(dy * c.vertical, 20.0f);
    }
    // Behind the camera is never on screen.
    EXPECT_LT(WorldToScreen(LookingAlongZ(), size, {0, 0, -5}).z, 0.0f);
}

TEST(CameraMath, VerticalFieldOfViewIsKeptWhateverTheAspect) {
    CameraView cam = LookingAlongZ();
    cam.fovYDegrees = 60.0f;
    // A point on the top edge of a 60 degree view at distance 10.
    glm::vec3 top(0, 10.0f * std::tan(glm::radians(30.0f)), 10);
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(960, 540), glm::ivec2(1080, 1920)}) {
        EXPECT_NEAR(WorldToScreen(cam, size, top).y, float(size.y), 0.01f * size.y);
        // One metre sideways and one metre up cover the same number of pixels.
        glm::vec3 o = WorldToScreen(cam, size, {0, 0, 10});
        glm::vec3 r = WorldToScreen(cam, size, {1, 0, 10});
        glm::vec3 u = WorldToScreen(cam, size, {0, 1, 10});
        EXPECT_NEAR(r.x - o.x, u.y - o.y, 0.01f);
    }
}

TEST(ShadowFit, TheLightBoxHoldsTheShadowedPartOfTheView) {
    CameraView cam;
    cam.position = {1, 6, -8};
    cam.rotation = glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0)) *
                   glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0));
    Environment env;
    env.shadowDistance = 40.0f;
    float aspect = 540.0f / 960.0f;
    ShadowFit fit = FitShadow(cam, aspect, env, 2048);
    glm::mat4 invView = glm::inverse(ViewProjection(cam, aspect));
    // Corners of the view from the near plane to the shadow distance.
    for (float depth : {cam.nearPlane, env.shadowDistance}) {
        for (float x : {-1.0f, 1.0f}) {
            for (float y : {-1.0f, 1.0f}) {
                glm::vec4 viewDir = invView * glm::vec4(x, y, 1, 1);
                glm::vec3 farPoint = glm::vec3(viewDir) / viewDir.w;
                glm::vec3 dir = glm::normalize(farPoint - cam.position);
                glm::vec3 forward = cam.rotation * glm::vec3(0, 0, 1);
                glm::vec3 corner = cam.position + dir * (depth / glm::dot(dir, forward));
                glm::vec4 l = fit.viewProj * glm::vec4(corner, 1);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_LE(std::abs(l[i] / l.w), 1.0f) << "corner at depth " << depth << " axis " << i;
                }
            }
        }
    }
    EXPECT_GT(fit.texelWorldSize, 0.0f);
    EXPECT_LT(fit.texelWorldSize, 0.1f);
}

TEST(ShadowFit, MovingTheCameraShiftsTheMapByWholeTexels) {
    Environment env;
    CameraView cam;
    cam.position = {0, 5, 0};
    ShadowFit a = FitShadow(cam, 0.5625f, env, 1024);
    cam.position += glm::vec3(0.37f, 0.0f, 1.13f);
    ShadowFit b = FitShadow(cam, 0.5625f, env, 1024);
    EXPECT_FLOAT_EQ(a.texelWorldSize, b.texelWorldSize);
    // A fixed world point keeps its place inside its texel: shadow edges do not crawl.
    glm::vec3 p(3, 0, 7);
    glm::vec4 pa = a.viewProj * glm::vec4(p, 1), pb = b.viewProj * glm::vec4(p, 1);
    for (int i = 0; i < 2; ++i) {
        double texels = double(pb[i] - pa[i]) * 0.5 * 1024.0;
        EXPECT_NEAR(texels, std::round(texels), 0.02) << "axis " << i;
    }
}

} // namespace
} // namespace eng
