// The solids stamp: which changes move it (and so may change a sphere
// check's answer) and which leave it standing, so a caller keeping answers
// between two equal stamps never keeps a stale one.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/physics_world.h"
#include "physics_test_util.h"

namespace eng {
namespace {

using test::BoxDesc;
using test::Dynamic;
using test::Kinematic;
using test::MoveTo;
using test::SphereDesc;
using test::Trigger;

constexpr float kStep = 1.0f / 60.0f;

// A Ground box at the origin, a Default box at x=5, a Ground trigger at x=10,
// a kinematic Ground box at x=15; each case may add more of its own.
struct Scene {
    PhysicsWorld world;
    ColliderId ground, other, trigger, platform;
    Scene() {
        ground = world.Add(BoxDesc(glm::vec3(1.0f), kGroundLayer), glm::vec3(0, 0, 0));
        other = world.Add(BoxDesc(glm::vec3(1.0f), kDefaultLayer), glm::vec3(5, 0, 0));
        trigger = world.Add(Trigger(BoxDesc(glm::vec3(1.0f), kGroundLayer)), glm::vec3(10, 0, 0));
        platform = world.Add(Kinematic(BoxDesc(glm::vec3(1.0f), kGroundLayer)), glm::vec3(15, 0, 0));
        world.Step(kStep);
    }
};

TEST(SolidsStamp, MovesWithEveryChangeASphereCheckCouldSee) {
    const LayerMask ground = LayerBit(kGroundLayer);
    struct Case {
        const char* name;
        std::function<void(Scene&)> setup; // before the first read
        std::function<void(Scene&)> change;
        bool moves;
    };
    const auto nothing = [](Scene&) {};
    const Case cases[] = {
        {"a step with only resting solids", nothing, [](Scene& s) { s.world.Step(kStep); }, false},
        {"the same pose pushed again", nothing, [](Scene& s) { MoveTo(s.world, s.ground, glm::vec3(0)); }, false},
        {"a Ground box moved", nothing, [](Scene& s) { MoveTo(s.world, s.ground, glm::vec3(0, 0, 0.5f)); }, true},
        {"a kinematic Ground box moved", nothing,
         [](Scene& s) { MoveTo(s.world, s.platform, glm::vec3(15, 0.1f, 0)); }, true},
        {"a Ground box turned", nothing,
         [](Scene& s) {
             s.world.SetPose(s.ground, glm::vec3(0), glm::angleAxis(0.3f, glm::vec3(0, 1, 0)), glm::vec3(1));
         },
         true},
        {"a Ground box rescaled", nothing,
         [](Scene& s) { s.world.SetPose(s.ground, glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(2)); }, true},
        {"a box on another layer moved", nothing, [](Scene& s) { MoveTo(s.world, s.other, glm::vec3(6, 0, 0)); },
         false},
        {"a Ground trigger moved", nothing, [](Scene& s) { MoveTo(s.world, s.trigger, glm::vec3(11, 0, 0)); },
         false},
        {"a Ground box switched off", nothing, [](Scene& s) { s.world.SetEnabled(s.ground, false); }, true},
        {"a Ground box switched on", [](Scene& s) { s.world.SetEnabled(s.ground, false); },
         [](Scene& s) { s.world.SetEnabled(s.ground, true); }, true},
        {"a Ground box switched off and on", nothing,
         [](Scene& s) {
             s.world.SetEnabled(s.ground, false);
             s.world.SetEnabled(s.ground, true);
         },
         true},
        {"a Ground box removed", nothing, [](Scene& s) { s.world.Remove(s.ground); }, true},
        {"a Ground box added", nothing,
         [](Scene& s) { s.world.Add(BoxDesc(glm::vec3(1.0f), kGroundLayer), glm::vec3(20, 0, 0)); }, true},
        {"a box on another layer added", nothing,
         [](Scene& s) { s.world.Add(BoxDesc(glm::vec3(1.0f), kDefaultLayer), glm::vec3(20, 0, 0)); }, false},
        {"a box brought onto Ground", nothing, [](Scene& s) { s.world.SetLayer(s.other, kGroundLayer); }, true},
        {"a Ground box taken to another layer", nothing, [](Scene& s) { s.world.SetLayer(s.ground, kDefaultLayer); },
         true},
        {"a layer set to what it was", nothing, [](Scene& s) { s.world.SetLayer(s.ground, kGroundLayer); }, false},
        {"a falling Ground ball stepped", 
         [](Scene& s) { s.world.Add(Dynamic(SphereDesc(0.5f, kGroundLayer)), glm::vec3(0, 5, 0)); },
         [](Scene& s) { s.world.Step(kStep); }, true},
        {"a falling ball on another layer stepped",
         [](Scene& s) { s.world.Add(Dynamic(SphereDesc(0.5f, kDefaultLayer)), glm::vec3(5, 5, 0)); },
         [](Scene& s) { s.world.Step(kStep); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.setup(s);
        const uint64_t before = s.world.SolidsStamp(ground);
        c.change(s);
        EXPECT_EQ(s.world.SolidsStamp(ground) != before, c.moves);
    }
}

// What the stamp promises, seen from the query: the sphere over the box's old
// place stops finding it the moment the box leaves, and the stamp says so.
TEST(SolidsStamp, AnEqualStampMeansAnEqualAnswer) {
    Scene s;
    const LayerMask ground = LayerBit(kGroundLayer);
    const glm::vec3 probe(0, 0.6f, 0);
    ASSERT_TRUE(s.world.CheckSphere(probe, 0.4f, ground));
    const uint64_t first = s.world.SolidsStamp(ground);
    MoveTo(s.world, s.other, glm::vec3(0, 3, 0));
    EXPECT_EQ(s.world.SolidsStamp(ground), first);
    EXPECT_TRUE(s.world.CheckSphere(probe, 0.4f, ground));
    MoveTo(s.world, s.ground, glm::vec3(3, 0, 0));
    EXPECT_NE(s.world.SolidsStamp(ground), first);
    EXPECT_FALSE(s.world.CheckSphere(probe, 0.4f, ground));
    // A mask with more layers moves with either.
    const uint64_t both = s.world.SolidsStamp(ground | LayerBit(kDefaultLayer));
    MoveTo(s.world, s.other, glm::vec3(0, 4, 0));
    EXPECT_NE(s.world.SolidsStamp(ground | LayerBit(kDefaultLayer)), both);
}

TEST(SolidsStamp, TwoWorldsNeverShareAStamp) {
    Scene a, b;
    const LayerMask ground = LayerBit(kGroundLayer);
    EXPECT_NE(a.world.SolidsStamp(ground), b.world.SolidsStamp(ground));
    const PhysicsWorld emptyA, emptyB;
    EXPECT_NE(emptyA.SolidsStamp(ground), emptyB.SolidsStamp(ground));
}

} // namespace
} // namespace eng
