// Rigid bodies: one step per Step call, forces and velocities, resting and
// waking, kinematic pushing, and ids that outlive their colliders.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/physics_world.h"
#include "physics_test_util.h"

namespace eng {
namespace {

using test::BoxDesc;
using test::Dynamic;
using test::Kinematic;
using test::MoveTo;
using test::SphereDesc;

TEST(Bodies, EachStepIsExactlyOneStepOfTheGivenSize) {
    // Semi-implicit Euler from rest: after n steps of dt the drop is
    // g dt^2 n(n+1)/2. Sub-steps or an accumulator would land elsewhere.
    for (float dt : {0.02f, 0.001f}) {
        PhysicsWorld world;
        ColliderDesc desc = Dynamic(SphereDesc(0.5f));
        desc.angularDamping = 0.0f;
        ColliderId ball = world.Add(desc, glm::vec3(0.0f));
        const int n = 50;
        for (int i = 0; i < n; ++i) world.Step(dt);
        const float expected = -9.81f * dt * dt * n * (n + 1) / 2.0f;
        EXPECT_NEAR(world.GetPose(ball)->position.y, expected, std::fabs(expected) * 1e-4f) << "dt=" << dt;
    }
}

TEST(Bodies, ForcesLastOneStepAndVelocitiesCarry) {
    PhysicsWorld world;
    world.SetGravity(glm::vec3(0.0f));
    ColliderDesc desc = Dynamic(SphereDesc(0.5f), 2.0f);
    desc.angularDamping = 0.0f;
    ColliderId ball = world.Add(desc, glm::vec3(0.0f));
    world.AddForce(ball, glm::vec3(10, 0, 0));
    world.Step(0.02f);
    EXPECT_NEAR(world.GetVelocity(ball)->linear.x, 0.1f, 1e-5f); // F/m * dt
    world.Step(0.02f);
    EXPECT_NEAR(world.GetVelocity(ball)->linear.x, 0.1f, 1e-5f) << "the force must not be applied again";

    world.SetVelocity(ball, glm::vec3(0, 0, 3));
    const float zBefore = world.GetPose(ball)->position.z;
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    EXPECT_NEAR(world.GetPose(ball)->position.z - zBefore, 0.6f, 1e-4f);
}

TEST(Bodies, RestingBodiesFallWhenTheirFloorGoes) {
    enum class Way { Disable, Remove };
    for (Way way : {Way::Disable, Way::Remove}) {
        SCOPED_TRACE(way == Way::Disable ? "disable" : "remove");
        PhysicsWorld world;
        ColliderId floor = world.Add(BoxDesc(glm::vec3(4, 1, 4)), glm::vec3(0, -0.5f, 0));
        ColliderId ball = world.Add(Dynamic(SphereDesc(0.5f)), glm::vec3(0, 0.6f, 0));
        ColliderId box = world.Add(Dynamic(BoxDesc(glm::vec3(0.6f))), glm::vec3(1.5f, 0.4f, 0));
        // Long enough for both to come to rest and fall asleep.
        for (int i = 0; i < 300; ++i) world.Step(0.02f);
        EXPECT_NEAR(world.GetPose(ball)->position.y, 0.5f, 0.02f);
        EXPECT_NEAR(world.GetPose(box)->position.y, 0.3f, 0.02f);

        if (way == Way::Disable) {
            world.SetEnabled(floor, false);
        } else {
            world.Remove(floor);
        }
        for (int i = 0; i < 25; ++i) world.Step(0.02f);
        EXPECT_LT(world.GetPose(ball)->position.y, -0.5f);
        EXPECT_LT(world.GetPose(box)->position.y, -0.5f);
    }
}

// The first step from which the body's velocity is exactly zero for good
// (Bullet zeroes a body when it falls asleep); -1 when that never comes.
int StepItSleeps(PhysicsWorld& world, ColliderId id, int steps) {
    int since = -1;
    for (int i = 0; i < steps; ++i) {
        world.Step(0.02f);
        const BodyVelocity v = *world.GetVelocity(id);
        const bool still = v.linear == glm::vec3(0.0f) && v.angular == glm::vec3(0.0f);
        if (!still) since = -1;
        else if (since < 0) since = i;
    }
    return since;
}

TEST(Bodies, ABodyFallsAsleepAfterItsOwnSleepTime) {
    struct Case {
        float sleepSeconds;
        int earliest, latest; // steps of 0.02 s, from the drop
    };
    // The box lands within about half a second; it then sleeps after its
    // time slow, Bullet's 2 s by default, at most 2 s however long it asks.
    for (const Case& c : {Case{2.0f, 100, 160}, Case{5.0f, 100, 160}, Case{0.3f, 20, 60}}) {
        SCOPED_TRACE(c.sleepSeconds);
        PhysicsWorld world;
        world.Add(BoxDesc(glm::vec3(4, 1, 4)), glm::vec3(0, -0.5f, 0));
        ColliderDesc desc = Dynamic(BoxDesc(glm::vec3(0.6f)));
        desc.sleepSeconds = c.sleepSeconds;
        ColliderId box = world.Add(desc, glm::vec3(0, 1.0f, 0));
        const int asleep = StepItSleeps(world, box, 250);
        EXPECT_GE(asleep, c.earliest);
        EXPECT_LE(asleep, c.latest);
        EXPECT_NEAR(world.GetPose(box)->position.y, 0.3f, 0.01f) << "asleep on the floor, not above it";

        // Asleep it wakes as any body does, and falls asleep again.
        world.SetVelocity(box, glm::vec3(2, 0, 0));
        world.Step(0.02f);
        EXPECT_GT(world.GetPose(box)->position.x, 0.02f);
        EXPECT_GE(StepItSleeps(world, box, 250), 0);
    }
}

TEST(Bodies, SleepSpeedsDecideWhatCountsAsSlow) {
    // A slow spin in empty space: slow for a body that allows 2 rad/s, never
    // for Bullet's 1 rad/s; the same for a slow drift against 0.8 m/s. A
    // fast body never sleeps, even one asking for no time at all.
    struct Case {
        glm::vec3 linear, angular;
        float sleepSpeed, sleepSpin;
        bool sleeps;
        float sleepSeconds = 0.2f;
    };
    const Case cases[] = {
        {glm::vec3(0.0f), glm::vec3(0, 1.5f, 0), 0.8f, 1.0f, false},
        {glm::vec3(0.0f), glm::vec3(0, 1.5f, 0), 0.8f, 2.0f, true},
        {glm::vec3(1.2f, 0, 0), glm::vec3(0.0f), 0.8f, 1.0f, false},
        {glm::vec3(1.2f, 0, 0), glm::vec3(0.0f), 1.5f, 1.0f, true},
        {glm::vec3(3.0f, 0, 0), glm::vec3(0.0f), 0.8f, 1.0f, false, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.sleepSpeed << " spin " << c.sleepSpin);
        PhysicsWorld world;
        world.SetGravity(glm::vec3(0.0f));
        ColliderDesc desc = Dynamic(SphereDesc(0.5f));
        desc.angularDamping = 0.0f;
        desc.sleepSpeed = c.sleepSpeed;
        desc.sleepSpin = c.sleepSpin;
        desc.sleepSeconds = c.sleepSeconds;
        ColliderId ball = world.Add(desc, glm::vec3(0.0f));
        world.SetVelocity(ball, c.linear, c.angular);
        EXPECT_EQ(StepItSleeps(world, ball, 50) >= 0, c.sleeps);
    }
}

TEST(Bodies, OnlyAContinuousBodyIsStoppedByAFloorItWouldPassBetweenSteps) {
    // 0.6 m a step against a floor 5 cm thick.
    for (bool continuous : {true, false}) {
        SCOPED_TRACE(continuous);
        PhysicsWorld world;
        world.Add(BoxDesc(glm::vec3(4, 0.05f, 4)), glm::vec3(0, -0.025f, 0));
        ColliderDesc desc = Dynamic(SphereDesc(0.05f), 0.02f);
        desc.continuous = continuous;
        ColliderId bit = world.Add(desc, glm::vec3(0, 1.0f, 0));
        world.SetVelocity(bit, glm::vec3(0, -30, 0));
        for (int i = 0; i < 10; ++i) world.Step(0.02f);
        EXPECT_EQ(world.GetPose(bit)->position.y > -0.05f, continuous);
    }
}

TEST(Bodies, ABodyThatHitsNoMovingBodiesFallsThroughThemOntoTheFloor) {
    // A box dropped onto a resting one: it lands on top, or, passing through
    // moving bodies, on the floor beside its bottom; the floor holds both.
    for (bool hits : {true, false}) {
        SCOPED_TRACE(hits);
        PhysicsWorld world;
        world.Add(BoxDesc(glm::vec3(4, 1, 4)), glm::vec3(0, -0.5f, 0));
        ColliderId below = world.Add(Dynamic(BoxDesc(glm::vec3(0.6f))), glm::vec3(0, 0.3f, 0));
        ColliderDesc desc = Dynamic(BoxDesc(glm::vec3(0.6f)));
        desc.hitsMovingBodies = hits;
        ColliderId above = world.Add(desc, glm::vec3(0, 1.2f, 0));
        for (int i = 0; i < 100; ++i) world.Step(0.02f);
        EXPECT_NEAR(world.GetPose(above)->position.y, hits ? 0.9f : 0.3f, 0.02f);
        EXPECT_NEAR(world.GetPose(below)->position.y, 0.3f, 0.02f);
    }
}

// A scene going at once: every tile of the floor, and one of the resting
// balls with it, taken out between two steps (as an unload does, each
// collider switched off and then removed). The ball that stays must still
// be woken to fall; one on a floor that stays must stay where it rests.
TEST(Bodies, AFloorTakenOutWholeStillDropsTheBodiesThatStay) {
    for (bool switchedOffFirst : {true, false}) {
        SCOPED_TRACE(switchedOffFirst ? "switched off, then removed" : "removed");
        PhysicsWorld world;
        std::vector<ColliderId> tiles;
        for (int i = 0; i < 6; ++i) tiles.push_back(world.Add(BoxDesc(glm::vec3(1, 1, 1)), glm::vec3(i, -0.5f, 0)));
        ColliderId kept = world.Add(BoxDesc(glm::vec3(1, 1, 1)), glm::vec3(20, -0.5f, 0));
        ColliderId stays = world.Add(Dynamic(SphereDesc(0.4f)), glm::vec3(0, 0.5f, 0));
        ColliderId goes = world.Add(Dynamic(SphereDesc(0.4f)), glm::vec3(5, 0.5f, 0));
        ColliderId apart = world.Add(Dynamic(SphereDesc(0.4f)), glm::vec3(20, 0.5f, 0));
        for (int i = 0; i < 300; ++i) world.Step(0.02f); // all three come to rest and fall asleep
        const float apartY = world.GetPose(apart)->position.y;
        ASSERT_NEAR(world.GetPose(stays)->position.y, 0.4f, 0.02f);

        std::vector<ColliderId> going = tiles;
        going.insert(going.begin() + 3, goes);
        for (ColliderId id : going) {
            if (switchedOffFirst) world.SetEnabled(id, false);
            world.Remove(id);
        }
        for (int i = 0; i < 25; ++i) world.Step(0.02f);
        EXPECT_LT(world.GetPose(stays)->position.y, -0.5f);
        EXPECT_FLOAT_EQ(world.GetPose(apart)->position.y, apartY);
        EXPECT_TRUE(world.Contains(kept));
    }
}

TEST(Bodies, KinematicBodiesPushWithTheVelocityOfTheirMoves) {
    PhysicsWorld world;
    world.SetGravity(glm::vec3(0.0f));
    ColliderId paddle = world.Add(Kinematic(BoxDesc(glm::vec3(0.5f, 2, 2))), glm::vec3(-1, 0, 0));
    ColliderId ball = world.Add(Dynamic(SphereDesc(0.5f)), glm::vec3(0.5f, 0, 0));
    for (int i = 1; i <= 40; ++i) {
        MoveTo(world, paddle, glm::vec3(-1.0f + 0.04f * i, 0, 0)); // 2 units per second
        world.Step(0.02f);
    }
    EXPECT_NEAR(world.GetVelocity(paddle)->linear.x, 2.0f, 1e-3f);
    EXPECT_GT(world.GetVelocity(ball)->linear.x, 1.5f);
    EXPECT_GT(world.GetPose(ball)->position.x, world.GetPose(paddle)->position.x + 0.7f);
}

TEST(Bodies, StaleIdsAreIgnored) {
    PhysicsWorld world;
    ColliderId old = world.Add(Dynamic(SphereDesc(0.5f, 0, 1)), glm::vec3(0.0f));
    world.Remove(old);
    ColliderId fresh = world.Add(BoxDesc(glm::vec3(1.0f), 0, 2), glm::vec3(0, 5, 0));
    ASSERT_EQ(fresh.index, old.index);
    ASSERT_NE(fresh, old);

    world.Remove(old);
    world.SetEnabled(old, false);
    MoveTo(world, old, glm::vec3(100, 0, 0));
    world.SetLayer(old, 3);
    world.SetVelocity(old, glm::vec3(1, 0, 0));
    world.AddForce(old, glm::vec3(1, 0, 0));
    EXPECT_FALSE(world.Contains(old));
    EXPECT_FALSE(world.GetPose(old));
    EXPECT_FALSE(world.GetVelocity(old));
    EXPECT_FALSE(world.IsEnabled(old));
    EXPECT_FALSE(world.Contains(ColliderId{}));

    EXPECT_TRUE(world.Contains(fresh));
    EXPECT_TRUE(world.IsEnabled(fresh));
    EXPECT_EQ(world.GetPose(fresh)->position, glm::vec3(0, 5, 0));
    const auto hit = world.Raycast(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), 100.0f, LayerBit(0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, fresh);
    world.Step(0.02f);
}

} // namespace
} // namespace eng
