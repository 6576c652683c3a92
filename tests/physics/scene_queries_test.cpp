// Sphere checks and ray casts through scene objects: layer masks, triggers,
// switched-off colliders, the runner's three floor rays, and objects changed
// right before the query.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "scene_fixture.h"

namespace eng {
namespace {

using test::PhysicsScene;

// Sets up small scenes of boxes and spheres, then compares sphere checks and ray casts with
// answers worked out from the colliders' places and sizes. The first two tests run tables of
// probes over a fixed scene without a single physics step, so the queries have to bring the
// colliders in themselves. The last two keep changing one scene, each check starting from the
// state the one before it left, so the order of their statements matters.
constexpr int kZoneLayer = 5;

TEST(SceneQueries, LayerMasksTriggersAndSwitchedOffColliders) {
    PhysicsScene s;
    // Four floor tiles whose tops are at y = 0, 10 units apart.
    s.Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(4, 1, 4), kGroundLayer);
    s.Box("Wall", glm::vec3(10, -0.5f, 0), glm::vec3(4, 1, 4), kDefaultLayer);
    s.Box("Zone", glm::vec3(20, -0.5f, 0), glm::vec3(4, 1, 4), kZoneLayer, /*trigger=*/true);
    // Switched off but still on the Ground layer: its row's mask includes Ground, so only the
    // enabled flag can explain the miss.
    s.Box("Off", glm::vec3(30, -0.5f, 0), glm::vec3(4, 1, 4), kGroundLayer).SetEnabled(false);
    const LayerMask ground = LayerBit(kGroundLayer);
    const LayerMask zone = LayerBit(kZoneLayer);

    struct Case {
        const char* name;
        float x;
        LayerMask mask;
        // Three separate answers, because a trigger splits them: the sphere check passes over it,
        // a plain ray stops at it, and a ray told to leave triggers out misses it.
        bool sphere, ray, rayWithoutTriggers;
        const char* hit;
    } cases[] = {
        {"ground tile, Ground mask", 0, ground, true, true, true, "Ground"},
        {"ground tile, Default mask", 0, LayerBit(kDefaultLayer), false, false, false, nullptr},
        {"ground tile, every layer", 0, kAllLayers, true, true, true, "Ground"},
        {"ground tile, empty mask", 0, 0, false, false, false, nullptr},
        {"default tile, Ground mask", 10, ground, false, false, false, nullptr},
        {"default tile, both names", 10, MaskOfNames({"Default", "Ground"}), true, true, true, "Wall"},
        {"trigger tile, its layer", 20, zone, false, true, false, "Zone"},
        {"trigger tile, Ground mask", 20, ground, false, false, false, nullptr},
        {"switched-off tile", 30, ground | zone, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sphere's lowest point is 0.1 - 0.3 = -0.2, so it reaches 0.2 into a tile whose top
        // is at 0.
        EXPECT_EQ(Physics::CheckSphere(s.world, glm::vec3(c.x, 0.1f, 0), 0.3f, c.mask), c.sphere);
        RaycastHit hit;
        const glm::vec3 from(c.x, 10, 0);
        EXPECT_EQ(Physics::Raycast(s.world, from, glm::vec3(0, -1, 0), INFINITY, c.mask, &hit), c.ray);
        EXPECT_EQ(Physics::Raycast(s.world, from, glm::vec3(0, -1, 0), INFINITY, c.mask, nullptr, false),
                  c.rayWithoutTriggers);
        if (!c.hit) continue;
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->object().name(), c.hit);
        EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    }
    // Touching is not overlapping: a sphere resting on the tile's top.
    EXPECT_FALSE(Physics::CheckSphere(s.world, glm::vec3(0, 0.3001f, 0), 0.3f, ground));
}

TEST(SceneQueries, TheRunnersFloorRays) {
    PhysicsScene s;
    // Two tiles with a gap between them, a floor far below, a floor overhead.
    s.Box("Left", glm::vec3(-3, -0.5f, 0), glm::vec3(4, 1, 4), kGroundLayer);
    // Left covers x from -5 to -1 and Right from 1 to 5, so the ray at x = 0 passes a full unit
    // from either edge.
    s.Box("Right", glm::vec3(3, -0.5f, 0), glm::vec3(4, 1, 4), kGroundLayer);
    s.Box("Deep", glm::vec3(20, -1000.5f, 0), glm::vec3(4, 1, 4), kGroundLayer);
    // Fills y from 20 to 21, while the rays start at y = 10 and go down: a hit would lie behind
    // the ray.
    s.Box("Roof", glm::vec3(40, 20.5f, 0), glm::vec3(4, 1, 4), kGroundLayer);
    struct Case {
        const char* name;
        float x;
        bool hits;
        float distance;
    } cases[] = {
        {"10 units above the gap", 0, false, 0},
        {"over a tile", 3, true, 10},
        {"over a floor far below", 20, true, 1010},
        {"the floor above the origin", 40, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool hits = Physics::Raycast(s.world, glm::vec3(c.x, 10, 0), glm::vec3(0, -1, 0), INFINITY,
                                           LayerBit(kGroundLayer), &hit);
        EXPECT_EQ(hits, c.hits);
        if (hits) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-2f);
        }
    }
    // A limited ray stops short of the deep floor.
    EXPECT_FALSE(Physics::Raycast(s.world, glm::vec3(20, 10, 0), glm::vec3(0, -1, 0), 500.0f, kAllLayers));
}

TEST(SceneQueries, SeeWhatChangedJustBefore) {
    PhysicsScene s;
    // Covers x from 48 to 52, far from the probe at the origin. The step below takes it in there,
    // so a later hit must come from the move.
    BoxCollider& tile = s.Box("Tile", glm::vec3(50, -0.5f, 0), glm::vec3(4, 1, 4), kGroundLayer);
    const LayerMask ground = LayerBit(kGroundLayer);
    auto grounded = [&] { return Physics::CheckSphere(s.world, glm::vec3(0, 0.1f, 0), 0.3f, ground); };
    s.Steps(1);
    EXPECT_FALSE(grounded());

    // No physics step in between: each query brings the physics up to the scene.
    tile.transform().SetPosition(glm::vec3(0, -0.5f, 0));
    EXPECT_TRUE(grounded()) << "moved";
    tile.object().SetLayer(kDefaultLayer);
    EXPECT_FALSE(grounded()) << "layer changed";
    tile.object().SetLayer(kGroundLayer);
    tile.SetEnabled(false);
    EXPECT_FALSE(grounded()) << "switched off";
    tile.SetEnabled(true);
    EXPECT_TRUE(grounded()) << "switched on";
    tile.object().SetActive(false);
    EXPECT_FALSE(grounded()) << "deactivated";
    tile.object().SetActive(true);
    // Scaled through a parent: the lossy scale scales the shape.
    Object* holder = s.world.CreateObject("Holder");
    holder->transform().SetPosition(glm::vec3(0, 0, 2.5f));
    tile.transform().SetParent(&holder->transform());
    // Sets the pose under the holder outright: the centre lands at z = 2.5 and the depth of 4
    // covers 0.5 to 4.5, while the sphere reaches only to z = 0.3.
    tile.transform().SetLocalPosition(glm::vec3(0, -0.5f, 0));
    EXPECT_FALSE(grounded()) << "its near edge is at z = 0.5";
    // The tile's local z is 0, so its centre stays at 2.5 and only the depth grows, to 8: 2.5 - 4
    // = -1.5.
    holder->transform().SetLocalScale(glm::vec3(1, 1, 2));
    EXPECT_TRUE(grounded()) << "twice as deep, its near edge is at z = -1.5";
    const BoxCollider& fresh = s.Box("Fresh", glm::vec3(0, 5, 0), glm::vec3(1.0f));
    EXPECT_TRUE(Physics::CheckSphere(s.world, glm::vec3(0, 5, 0), 0.1f, kAllLayers)) << "made just now";
    EXPECT_FALSE(fresh.physicsId().IsNull());
}


// The sync looks only at the transforms listed as changed: every way a
// collider can come to stand elsewhere must still reach the physics.
TEST(SceneQueries, SeeEveryMoveOnlyTheChangedTransformsAreLookedAt) {
    PhysicsScene s;
    const LayerMask ground = LayerBit(kGroundLayer);
    auto at = [&](glm::vec3 p) { return Physics::CheckSphere(s.world, p, 0.2f, ground); };
    Object* grand = s.world.CreateObject("Grand");
    Object* parent = s.world.CreateObject("Parent", grand);
    BoxCollider& deep = s.Add<BoxCollider>("Deep", glm::vec3(0, 0, 0), kGroundLayer, parent);
    BoxCollider& pair = s.Box("Pair", glm::vec3(10, 0, 0), glm::vec3(1.0f), kGroundLayer);
    SphereCollider& second = pair.object().AddComponent<SphereCollider>();
    // Puts the sphere 3 above the box, whose top is at 0.5; a probe of radius 0.2 at y = 3 can
    // therefore be answered only by the sphere.
    second.center = glm::vec3(0, 3, 0);
    BoxCollider& offWhileMoved = s.Box("Off", glm::vec3(20, 0, 0), glm::vec3(1.0f), kGroundLayer);
    BoxCollider& doomed = s.Box("Doomed", glm::vec3(30, 0, 0), glm::vec3(1.0f), kGroundLayer);
    s.Steps(2);
    // Each collider has to be found at its first place, or the later checks that those places are
    // empty would prove nothing.
    ASSERT_TRUE(at({0, 0, 0}) && at({10, 0, 0}) && at({10, 3, 0}) && at({20, 0, 0}) && at({30, 0, 0}));

    grand->transform().SetPosition(glm::vec3(0, 0, 5)); // two levels up
    pair.transform().SetPosition(glm::vec3(10, 0, 5));  // both colliders of one object
    s.Steps(1);
    EXPECT_TRUE(at({0, 0, 5}) && !at({0, 0, 0})) << "moved through its grandparent";
    EXPECT_TRUE(at({10, 0, 5}) && at({10, 3, 5}) && !at({10, 3, 0})) << "both colliders of the object";

    offWhileMoved.SetEnabled(false);
    s.Steps(1);
    offWhileMoved.transform().SetPosition(glm::vec3(20, 0, 5)); // unseen while off
    // This step runs while the box is off, so switching it on has to take up the pose as it stands
    // then; no further move will announce it.
    s.Steps(1);
    offWhileMoved.SetEnabled(true);
    s.Steps(1);
    EXPECT_TRUE(at({20, 0, 5}) && !at({20, 0, 0})) << "moved while switched off";

    doomed.transform().SetPosition(glm::vec3(30, 0, 5));
    s.world.Destroy(&doomed.object()); // listed as moved, gone before the next sync
    s.Steps(2);
    EXPECT_FALSE(at({30, 0, 5}) || at({30, 0, 0})) << "destroyed";
    // Grand stands at z = 5, so a local z of 1 comes out at 6. No step follows, and the query has
    // to pick the move up itself.
    deep.transform().SetLocalPosition(glm::vec3(0, 0, 1));
    EXPECT_TRUE(at({0, 0, 6})) << "and again, between steps";
}

} // namespace
} // namespace eng
