// Joint limits, and joints going away with their bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"
#include "physics_test_util.h"

namespace eng {
namespace {

using test::BoxDesc;
using test::Dynamic;

// Angle of b relative to a about the world axis, for small off-axis motion.
float RelativeAngle(const BodyPose& a, const BodyPose& b, glm::vec3 axis) {
    const glm::quat relative = glm::inverse(a.rotation) * b.rotation;
    const float along = glm::dot(glm::vec3(relative.x, relative.y, relative.z), axis);
    return 2.0f * std::atan2(along, relative.w);
}

struct Bar {
    PhysicsWorld world;
    ColliderId a;
    ColliderId b;
    Bar() {
        world.SetGravity(glm::vec3(0.0f));
        ColliderDesc heavy = Dynamic(BoxDesc(glm::vec3(1, 0.2f, 0.2f)), 50.0f);
        heavy.angularDamping = 0.0f;
        ColliderDesc light = Dynamic(BoxDesc(glm::vec3(1, 0.2f, 0.2f)), 1.0f);
        light.angularDamping = 0.0f;
        a = world.Add(heavy, glm::vec3(-0.55f, 0, 0));
        b = world.Add(light, glm::vec3(0.55f, 0, 0));
    }
    // The joint sits between the two bars, both frames unrotated (Z up front).
    JointFrame FrameA() const { return {glm::vec3(0.55f, 0, 0), glm::quat(1, 0, 0, 0)}; }
    JointFrame FrameB() const { return {glm::vec3(-0.55f, 0, 0), glm::quat(1, 0, 0, 0)}; }
    // Spin the light bar about `axis` and return the largest angle it reaches.
    float Spin(glm::vec3 axis, float speed) {
        world.SetVelocity(b, glm::vec3(0.0f), axis * speed);
        float extreme = 0.0f;
        for (int i = 0; i < 150; ++i) {
            world.Step(0.01f);
            const float angle = RelativeAngle(*world.GetPose(a), *world.GetPose(b), axis);
            if (std::fabs(angle) > std::fabs(extreme)) extreme = angle;
        }
        return extreme;
    }
};

TEST(Joints, HingeStopsAtItsLimitsInBothDirections) {
    struct Case {
        float speed;
        float limit; // the limit on that side
    };
    for (const Case c : {Case{3.0f, 0.5f}, Case{-3.0f, -0.2f}}) {
        SCOPED_TRACE(c.speed);
        Bar bar;
        HingeJointDesc hinge{bar.a, bar.b, bar.FrameA(), bar.FrameB(), -0.2f, 0.5f};
        ASSERT_FALSE(bar.world.AddHinge(hinge).IsNull());
        const float extreme = bar.Spin(glm::vec3(0, 0, 1), c.speed);
        EXPECT_NEAR(extreme, c.limit, 0.08f);
        // The pivot holds: the bars' inner ends stay together.
        const BodyPose pa = *bar.world.GetPose(bar.a);
        const BodyPose pb = *bar.world.GetPose(bar.b);
        const glm::vec3 endA = pa.position + pa.rotation * glm::vec3(0.55f, 0, 0);
        const glm::vec3 endB = pb.position + pb.rotation * glm::vec3(-0.55f, 0, 0);
        EXPECT_LT(glm::length(endA - endB), 0.02f);
    }
}

TEST(Joints, ConeTwistLimitsSwingAndTwist) {
    struct Case {
        const char* name;
        glm::vec3 axis;
        float span;
    };
    const Case cases[] = {
        {"twist about X", {1, 0, 0}, 0.3f},
        {"swing 1 about Z", {0, 0, 1}, 0.6f},
        {"swing 2 about Y", {0, 1, 0}, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bar bar;
        ConeTwistJointDesc cone{bar.a, bar.b, bar.FrameA(), bar.FrameB(), 0.6f, 0.4f, 0.3f};
        ASSERT_FALSE(bar.world.AddConeTwist(cone).IsNull());
        EXPECT_NEAR(std::fabs(bar.Spin(c.axis, 2.0f)), c.span, 0.08f);
    }
}

TEST(Joints, NeedTwoDynamicBodiesAndDieWithThem) {
    Bar bar;
    ColliderId fixed = bar.world.Add(BoxDesc(glm::vec3(1.0f)), glm::vec3(5, 0, 0));
    EXPECT_TRUE(bar.world.AddHinge({bar.a, fixed, {}, {}, 0, 0}).IsNull());
    EXPECT_TRUE(bar.world.AddHinge({bar.a, bar.a, {}, {}, 0, 0}).IsNull());

    JointId joint = bar.world.AddHinge({bar.a, bar.b, bar.FrameA(), bar.FrameB(), -0.2f, 0.5f});
    ASSERT_TRUE(bar.world.Contains(joint));
    bar.world.Remove(bar.a);
    EXPECT_FALSE(bar.world.Contains(joint));
    bar.world.RemoveJoint(joint); // stale: ignored
    // The freed body goes its own way.
    bar.world.SetVelocity(bar.b, glm::vec3(1, 0, 0));
    for (int i = 0; i < 10; ++i) bar.world.Step(0.02f);
    EXPECT_NEAR(bar.world.GetPose(bar.b)->position.x, 0.55f + 0.2f, 1e-3f);
}

} // namespace
} // namespace eng
