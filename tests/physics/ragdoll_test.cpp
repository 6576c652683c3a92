// The humanoid ragdoll falling onto a box floor, at the normal fixed step and
// at the slow-motion step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"
#include "engine/physics/ragdoll.h"
#include "physics_test_util.h"

namespace eng {
namespace {

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Half the thinnest extent: how far a body's center sits above a floor it rests on, at least.
float Thickness(const ColliderDesc& c) {
    if (c.shape == ColliderShape::Box) return std::min({c.size.x, c.size.y, c.size.z}) * 0.5f;
    return c.radius;
}

struct Fall {
    PhysicsWorld world;
    RagdollDesc desc = HumanoidRagdoll();
    Ragdoll ragdoll;
    float deepest = 0.0f; // most any body sank into the floor over the run, relative to its thickness

    explicit Fall(glm::quat rootRotation) {
        // The floor's top is at y = 0.
        world.Add(test::BoxDesc(glm::vec3(20, 1, 20), kGroundLayer), glm::vec3(0, -0.5f, 0));
        ragdoll = SpawnRagdoll(world, desc, glm::vec3(0, 0.3f, 0), rootRotation, 3);
    }
    // Steps and checks every body after every step; returns false at the first NaN.
    bool Run(float dt, int steps) {
        for (int i = 0; i < steps; ++i) {
            world.Step(dt);
            for (size_t b = 0; b < ragdoll.bodies.size(); ++b) {
                const BodyPose pose = *world.GetPose(ragdoll.bodies[b]);
                const BodyVelocity velocity = *world.GetVelocity(ragdoll.bodies[b]);
                if (!Finite(pose.position) || !Finite(velocity.linear) || !Finite(velocity.angular)) return false;
                const float thickness = Thickness(desc.bodies[b].collider);
                deepest = std::max(deepest, (thickness - pose.position.y) / thickness);
            }
        }
        return true;
    }
};

const glm::quat kTilts[] = {
    glm::angleAxis(0.3f, glm::vec3(1, 0, 0)),                          // falls backward
    glm::angleAxis(-0.3f, glm::vec3(1, 0, 0)),                         // falls forward
    glm::angleAxis(2.0f, glm::vec3(0, 1, 0)) * glm::angleAxis(0.2f, glm::vec3(0, 0, 1)),
    glm::angleAxis(1.57f, glm::vec3(1, 0, 0)),                         // dropped lying down
};

TEST(Ragdoll, FallsAndSettlesOnTheFloor) {
    for (const glm::quat& tilt : kTilts) {
        SCOPED_TRACE(testing::Message() << "tilt " << tilt.w << "," << tilt.x << "," << tilt.y << "," << tilt.z);
        Fall fall(tilt);
        ASSERT_EQ(fall.ragdoll.bodies.size(), 11u);
        ASSERT_EQ(fall.ragdoll.joints.size(), 10u);
        ASSERT_TRUE(fall.Run(0.02f, 200)) << "NaN in the ragdoll";
        // A limb landing under the torso may dip in for a few steps (by a third
        // of its thickness, measured), never down to its center.
        EXPECT_LT(fall.deepest, 0.6f);
        float fastest = 0.0f;
        float spinniest = 0.0f;
        float highest = 0.0f;
        for (ColliderId body : fall.ragdoll.bodies) {
            fastest = std::max(fastest, glm::length(fall.world.GetVelocity(body)->linear));
            spinniest = std::max(spinniest, glm::length(fall.world.GetVelocity(body)->angular));
            highest = std::max(highest, fall.world.GetPose(body)->position.y);
        }
        EXPECT_LT(fastest, 0.05f);
        EXPECT_LT(spinniest, 0.2f);
        EXPECT_LT(highest, 0.5f) << "the ragdoll should lie down";
    }
}

TEST(Ragdoll, SlowMotionStepsStayFinite) {
    for (const glm::quat& tilt : kTilts) {
        Fall fall(tilt);
        ASSERT_TRUE(fall.Run(0.001f, 1500)) << "NaN in the ragdoll";
        EXPECT_LT(fall.deepest, 0.25f);
    }
}

TEST(Ragdoll, RemovingTakesBodiesAndJoints) {
    Fall fall(kTilts[0]);
    fall.Run(0.02f, 10);
    RemoveRagdoll(fall.world, fall.ragdoll);
    for (ColliderId body : fall.ragdoll.bodies) EXPECT_FALSE(fall.world.Contains(body));
    for (JointId joint : fall.ragdoll.joints) EXPECT_FALSE(fall.world.Contains(joint));
    fall.world.Step(0.02f);
}

} // namespace
} // namespace eng
