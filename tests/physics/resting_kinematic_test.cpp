// Kinematic triggers left alone by the step while they stand still: nothing
// seen from outside may tell them from kinematic bodies that never rest.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "physics_test_util.h"

namespace eng {
namespace {

using test::BoxDesc;
using test::Kinematic;
using test::SphereDesc;
using test::Trigger;

constexpr float kStep = 1.0f / 60.0f;

// A kinematic trigger and a kinematic solid, far apart, driven by the same
// moves (x offsets per step, with long pauses in between so the trigger falls
// asleep): their velocities must match exactly at every step, and the
// trigger must meet the static box at x=3 (userData 9, its top below the
// sphere's) on the steps the plain geometry says.
TEST(RestingKinematic, TriggerAtRestAnswersLikeABodyThatNeverRests) {
    PhysicsWorld world;
    const ColliderId trigger = world.Add(Kinematic(Trigger(SphereDesc(0.5f, 0, 1))), glm::vec3(0, 0, 0));
    const ColliderId solid = world.Add(Kinematic(SphereDesc(0.5f, 0, 2)), glm::vec3(0, 0, 50));
    world.Add(BoxDesc(glm::vec3(1.0f), 0, 9), glm::vec3(3, -0.2f, 0)); // top at y=0.3

    std::vector<float> xs;
    for (int i = 0; i < 10; ++i) xs.push_back(0.0f);   // rests from the start
    for (int i = 1; i <= 5; ++i) xs.push_back(0.6f * static_cast<float>(i)); // onto the box
    for (int i = 0; i < 10; ++i) xs.push_back(3.0f);   // rests on it
    xs.push_back(3.0f + 0.25f);                          // a nudge
    for (int i = 0; i < 10; ++i) xs.push_back(3.25f);
    xs.push_back(8.0f);                                  // off it in one jump
    for (int i = 0; i < 5; ++i) xs.push_back(8.0f);

    std::string track;
    for (size_t step = 0; step < xs.size(); ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        const float turn = step >= 16 && step < 26 ? 0.0f : 0.1f * static_cast<float>(step % 3);
        const glm::quat r = glm::angleAxis(turn, glm::vec3(0, 1, 0));
        world.SetPose(trigger, glm::vec3(xs[step], 0, 0), r, glm::vec3(1));
        world.SetPose(solid, glm::vec3(xs[step], 0, 50), r, glm::vec3(1));
        char c = '.';
        for (const ContactEvent& e : world.Step(kStep)) {
            if (e.userDataA == 9 || e.userDataB == 9) c = e.kind == ContactKind::Begin ? 'B' : e.kind == ContactKind::Stay ? 'S' : 'E';
        }
        track += c;
        const auto vt = world.GetVelocity(trigger), vs = world.GetVelocity(solid);
        ASSERT_TRUE(vt && vs);
        EXPECT_EQ(vt->linear, vs->linear);
        EXPECT_EQ(vt->angular, vs->angular);
        // Rays see it where it was put, asleep or not.
        const auto hit = world.Raycast(glm::vec3(xs[step], 10, 0), glm::vec3(0, -1, 0),
                                       std::numeric_limits<float>::infinity(), kAllLayers, true);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f); // the sphere's top, level with the box's
        EXPECT_EQ(hit->collider, trigger);
    }
    // Steps 0-9 at rest and 10-12 approaching keep a gap; at 13 (x=2.4) the
    // sphere reaches into the box, and the jump at 36 takes it off.
    EXPECT_EQ(track, std::string(13, '.') + "B" + std::string(22, 'S') + "E" + std::string(5, '.'));
    // Long still, it reads as still.
    EXPECT_EQ(world.GetVelocity(trigger)->linear, glm::vec3(0.0f));
}

} // namespace
} // namespace eng
