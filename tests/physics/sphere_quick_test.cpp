// CheckSphereQuick must answer as CheckSphere everywhere: swept over a grid
// of centres around boxes of every kind (turned, scaled, thinner than Bullet's
// margin, moving), spheres and capsules, with triggers, switched-off
// colliders and other layers that must not count. The grid is fine enough
// to put many centres right at the rounded edges and corners of the boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"

using namespace eng;

namespace {

struct Placed {
    ColliderDesc desc;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool enabled = true;
    bool movedAfterStep = false; // a kinematic body's pose changed after the step
};

ColliderDesc Box(glm::vec3 size, int layer = 0) {
    ColliderDesc d;
    d.shape = ColliderShape::Box;
    d.size = size;
    d.layer = layer;
    return d;
}

struct Case {
    std::string name;
    std::vector<Placed> colliders;
    float radius;
};

glm::quat Turn(float yaw, float pitch, float roll) { return glm::quat(glm::radians(glm::vec3(pitch, yaw, roll))); }

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"unit box", {{Box({1, 1, 1})}}, 0.4f});
    cases.push_back({"floor slab turned and tilted", {{Box({3, 0.2f, 6}), {0.3f, -0.5f, 0}, Turn(33, 7, -4)}}, 0.4f});
    cases.push_back({"thinner than the margin", {{Box({2, 0.01f, 2}), {0, 0, 0}, Turn(0, 0, 15)}}, 0.25f});
    {
        Placed p{Box({1, 2, 0.5f})};
        p.scale = {1.5f, -0.5f, 2.0f};
        p.rotation = Turn(-70, 20, 5);
        cases.push_back({"scaled with a mirrored axis", {p}, 0.3f});
    }
    {
        Placed p{Box({1, 1, 1})};
        p.desc.center = {0.4f, 0.2f, -0.3f};
        p.rotation = Turn(45, 0, 0);
        cases.push_back({"box off its object's centre", {p}, 0.4f});
    }
    {
        ColliderDesc ball;
        ball.shape = ColliderShape::Sphere;
        ball.radius = 0.6f;
        ColliderDesc capsule;
        capsule.shape = ColliderShape::Capsule;
        capsule.radius = 0.3f;
        capsule.height = 1.6f;
        cases.push_back({"ball and capsule beside a box",
                         {{ball, {-1.0f, 0, 0}}, {capsule, {1.0f, 0, 0.2f}, Turn(0, 0, 60)}, {Box({0.5f, 0.5f, 0.5f}), {0, 0.9f, 0}}},
                         0.35f});
    }
    {
        Placed trigger{Box({2, 2, 2})};
        trigger.desc.isTrigger = true;
        Placed off{Box({1, 1, 1}), {0.5f, 0, 0}};
        off.enabled = false;
        Placed otherLayer{Box({1, 1, 1}, 5), {-0.5f, 0, 0}};
        cases.push_back({"only triggers, switched off and other layers", {trigger, off, otherLayer, {Box({0.4f, 0.4f, 0.4f}), {0, 1.2f, 0}}}, 0.3f});
    }
    {
        Placed moving{Box({1, 0.5f, 1}), {0, 0, 0}, Turn(10, 0, 0)};
        moving.desc.bodyType = BodyType::Kinematic;
        moving.movedAfterStep = true;
        cases.push_back({"kinematic box moved after the step", {moving}, 0.4f});
    }
    return cases;
}

class SphereQuick : public ::testing::TestWithParam<Case> {};

TEST_P(SphereQuick, AnswersAsCheckSphereOverAGrid) {
    const Case& c = GetParam();
    PhysicsWorld world;
    for (const Placed& p : c.colliders) {
        const ColliderId id = world.Add(p.desc, p.position, p.rotation, p.scale);
        if (!p.enabled) world.SetEnabled(id, false);
        if (p.movedAfterStep) {
            world.Step(1.0f / 60.0f);
            world.SetPose(id, p.position + glm::vec3(0.3f, 0.1f, 0), p.rotation * Turn(20, 0, 0), p.scale);
        }
    }
    const LayerMask mask = LayerMask(1) << 0;
    int hits = 0, misses = 0;
    // 0.037 apart: not a divisor of any size above, so centres fall on every
    // side of each face, edge and corner.
    const float step = 0.037f;
    for (float x = -2.0f; x <= 2.0f; x += step)
        for (float y = -1.6f; y <= 1.6f; y += step * 2.0f)
            for (float z = -1.5f; z <= 1.5f; z += step * 3.0f) {
                const glm::vec3 p(x, y, z);
                const bool expected = world.CheckSphere(p, c.radius, mask);
                ASSERT_EQ(world.CheckSphereQuick(p, c.radius, mask), expected)
                    << "at " << x << ", " << y << ", " << z;
                (expected ? hits : misses)++;
            }
    // The grid really reached both answers.
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 100);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SphereQuick, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

} // namespace
