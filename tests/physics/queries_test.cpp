// Sphere checks and ray casts: layer masks, triggers, the floor rays the runner
// uses, and touching versus overlapping.
#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/physics_world.h"
#include "physics_test_util.h"

namespace eng {
namespace {

using test::BoxDesc;
using test::Trigger;

constexpr float kInf = std::numeric_limits<float>::infinity();
const glm::vec3 kDown(0, -1, 0);

// One unit box under each probe column: on Ground at x=0, on Default at x=5, a
// Ground trigger at x=10, a disabled Ground box at x=15, and at x=20 a box
// moved from Ground to Default after it was added.
TEST(Queries, LayerMasksFilterSphereChecksAndRays) {
    PhysicsWorld world;
    world.Add(BoxDesc(glm::vec3(1.0f), kGroundLayer, 1), glm::vec3(0, 0, 0));
    world.Add(BoxDesc(glm::vec3(1.0f), kDefaultLayer, 2), glm::vec3(5, 0, 0));
    world.Add(Trigger(BoxDesc(glm::vec3(1.0f), kGroundLayer, 3)), glm::vec3(10, 0, 0));
    ColliderId off = world.Add(BoxDesc(glm::vec3(1.0f), kGroundLayer, 4), glm::vec3(15, 0, 0));
    world.SetEnabled(off, false);
    ColliderId moved = world.Add(BoxDesc(glm::vec3(1.0f), kGroundLayer, 5), glm::vec3(20, 0, 0));
    world.SetLayer(moved, kDefaultLayer);

    const LayerMask ground = LayerBit(kGroundLayer);
    const LayerMask defaults = LayerBit(kDefaultLayer);
    struct Case {
        float x;
        LayerMask mask;
        bool includeTriggers;
        bool sphere;  // CheckSphere at the box's center
        bool ray;     // Raycast straight down from above
    };
    const Case cases[] = {
        {0, ground, true, true, true},
        {0, defaults, true, false, false},
        {0, kAllLayers, true, true, true},
        {0, 0, true, false, false},
        {5, ground, true, false, false},
        {5, defaults, true, true, true},
        {5, ground | defaults, false, true, true},
        {10, ground, true, false, true},   // triggers never count for the sphere
        {10, ground, false, false, false},
        {10, kAllLayers, true, false, true},
        {15, kAllLayers, true, false, false},
        {20, ground, true, false, false},
        {20, defaults, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x=" << c.x << " mask=" << c.mask << " triggers=" << c.includeTriggers);
        EXPECT_EQ(world.CheckSphere(glm::vec3(c.x, 0, 0), 0.4f, c.mask), c.sphere);
        const auto hit = world.Raycast(glm::vec3(c.x, 10, 0), kDown, kInf, c.mask, c.includeTriggers);
        EXPECT_EQ(hit.has_value(), c.ray);
        const auto all = world.RaycastAll(glm::vec3(c.x, 10, 0), kDown, kInf, c.mask, c.includeTriggers);
        EXPECT_EQ(all.size(), c.ray ? 1u : 0u);
    }
}

// The runner's floor test: a ray from 10 units above the runner, straight
// down, no length limit, against the floor layer.
TEST(Queries, FloorRayFromAboveTheRunner) {
    struct Case {
        const char* name;
        glm::vec3 floorCenter;
        glm::vec3 floorSize;
        bool hit;
        float distance; // from the ray's origin, when hit
    };
    const Case cases[] = {
        {"floor under the runner", {0, -0.5f, 0}, {4, 1, 4}, true, 10.0f},
        {"gap under the runner, floor either side", {3, -0.5f, 0}, {4, 1, 4}, false, 0},
        {"floor far below", {0, -5000.5f, 0}, {4, 1, 4}, true, 5010.0f},
        {"floor above the ray's origin", {0, 12.5f, 0}, {4, 1, 4}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        world.Add(BoxDesc(c.floorSize, kGroundLayer), c.floorCenter);
        if (c.floorCenter.x != 0) world.Add(BoxDesc(c.floorSize, kGroundLayer), -c.floorCenter);
        const glm::vec3 runner(0.0f);
        const auto hit = world.Raycast(runner + glm::vec3(0, 10, 0), kDown, kInf, LayerBit(kGroundLayer));
        ASSERT_EQ(hit.has_value(), c.hit);
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-2f);
        EXPECT_NEAR(hit->point.y, c.floorCenter.y + 0.5f, 1e-2f);
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    }
}

TEST(Queries, RaysReportTheNearestFirstAndStopAtMaxDistance) {
    PhysicsWorld world;
    ColliderId low = world.Add(BoxDesc(glm::vec3(2, 1, 2), 0, 1), glm::vec3(0, -0.5f, 0));
    ColliderId high = world.Add(BoxDesc(glm::vec3(2, 1, 2), 0, 2), glm::vec3(0, 3.5f, 0));
    ColliderId mid = world.Add(Trigger(BoxDesc(glm::vec3(2, 1, 2), 0, 3)), glm::vec3(0, 1.5f, 0));

    const auto nearest = world.Raycast(glm::vec3(0, 10, 0), kDown, kInf, kAllLayers);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->collider, high);
    EXPECT_EQ(nearest->userData, 2u);
    EXPECT_NEAR(nearest->distance, 6.0f, 1e-3f);

    const auto all = world.RaycastAll(glm::vec3(0, 10, 0), kDown, kInf, kAllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, high);
    EXPECT_EQ(all[1].collider, mid);
    EXPECT_EQ(all[2].collider, low);
    EXPECT_NEAR(all[2].distance, 10.0f, 1e-3f);

    EXPECT_FALSE(world.Raycast(glm::vec3(0, 10, 0), kDown, 5.9f, kAllLayers));
    EXPECT_EQ(world.RaycastAll(glm::vec3(0, 10, 0), kDown, 9.0f, kAllLayers).size(), 2u);
    // Direction length does not scale the distance; a zero direction finds nothing.
    const auto longDirection = world.Raycast(glm::vec3(0, 10, 0), kDown * 7.0f, kInf, kAllLayers);
    ASSERT_TRUE(longDirection);
    EXPECT_NEAR(longDirection->distance, 6.0f, 1e-3f);
    EXPECT_FALSE(world.Raycast(glm::vec3(0, 10, 0), glm::vec3(0.0f), kInf, kAllLayers));
}

// Bullet's closest points include a small positive gap; a sphere that only
// comes near the ground must not count as grounded.
TEST(Queries, SphereCheckNeedsRealOverlap) {
    PhysicsWorld world;
    world.Add(BoxDesc(glm::vec3(4, 1, 4), kGroundLayer), glm::vec3(0, -0.5f, 0));
    const LayerMask ground = LayerBit(kGroundLayer);
    EXPECT_FALSE(world.CheckSphere(glm::vec3(0, 0.41f, 0), 0.4f, ground));
    EXPECT_FALSE(world.CheckSphere(glm::vec3(0, 0.401f, 0), 0.4f, ground));
    EXPECT_TRUE(world.CheckSphere(glm::vec3(0, 0.39f, 0), 0.4f, ground));
    EXPECT_TRUE(world.CheckSphere(glm::vec3(1.9f, 0.3f, 1.9f), 0.4f, ground));
    EXPECT_FALSE(world.CheckSphere(glm::vec3(2.3f, 0.3f, 2.3f), 0.4f, ground));
}

TEST(Queries, PoseAndScaleMoveTheShapeTheQueriesSee) {
    PhysicsWorld world;
    ColliderDesc desc = BoxDesc(glm::vec3(1.0f), 0, 1);
    desc.center = glm::vec3(0, 0.5f, 0); // a box standing on its object's origin
    ColliderId box = world.Add(desc, glm::vec3(0.0f));
    const glm::vec3 probe(1.5f, 1.5f, 0);
    EXPECT_FALSE(world.CheckSphere(probe, 0.1f, kAllLayers));

    // Scale 4 in X and 2 in Y: the box reaches x = 2 and, its center scaled too, y = 2.
    world.SetPose(box, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(4, 2, 1));
    EXPECT_TRUE(world.CheckSphere(probe, 0.1f, kAllLayers));
    auto top = world.Raycast(glm::vec3(1.5f, 10, 0), kDown, kInf, kAllLayers);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, 2.0f, 1e-3f);

    // Turned a quarter about Z, the long side stands up.
    world.SetPose(box, glm::vec3(0.0f), glm::angleAxis(1.5707963f, glm::vec3(0, 0, 1)), glm::vec3(4, 2, 1));
    top = world.Raycast(glm::vec3(-0.5f, 10, 0), kDown, kInf, kAllLayers);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, 2.0f, 1e-3f);
    EXPECT_FALSE(world.CheckSphere(probe, 0.1f, kAllLayers));

    // Back to unit scale: the shape shrinks back.
    world.SetPose(box, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
    EXPECT_FALSE(world.CheckSphere(probe, 0.1f, kAllLayers));
    EXPECT_TRUE(world.CheckSphere(glm::vec3(0, 0.9f, 0), 0.05f, kAllLayers));
}

} // namespace
} // namespace eng
