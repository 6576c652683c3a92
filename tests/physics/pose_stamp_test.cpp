// The pose stamp: which changes move it (and so may change what GetPose
// gives) and which leave it standing, so a caller keeping a pose between two
// equal stamps never keeps a stale one.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/physics_world.h"
#include "physics_test_util.h"

namespace eng {
namespace {

using test::BoxDesc;
using test::Dynamic;
using test::MoveTo;

constexpr float kStep = 0.02f;

// A floor, a light box asleep on it and a box falling far to one side.
struct Scene {
    PhysicsWorld world;
    ColliderId floor, resting, falling;
    Scene() {
        // The floor's top is at y = -0.5 + 0.5 = 0, so the 0.6 box settles with its center near y
        // = 0.3.
        floor = world.Add(BoxDesc(glm::vec3(4, 1, 4)), glm::vec3(0, -0.5f, 0));
        ColliderDesc quick = Dynamic(BoxDesc(glm::vec3(0.6f)), 0.1f);
        // Short enough for the box to be asleep well before the 150 steps (3 s) below are over.
        quick.sleepSeconds = 0.3f;
        resting = world.Add(quick, glm::vec3(0, 0.5f, 0));
        for (int i = 0; i < 150; ++i) world.Step(kStep);
        // At x = 50 it is far past the floor's edge at x = 2, so it never lands on the floor or
        // disturbs the sleeper.
        falling = world.Add(Dynamic(BoxDesc(glm::vec3(0.6f))), glm::vec3(50, 40, 0));
        world.Step(kStep);
    }
};

TEST(PoseStamp, MovesWithEveryChangeOfThePoseAndOnlyThen) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        bool moves;
    };
    const Case cases[] = {
        {"steps while it sleeps", [](Scene& s) { for (int i = 0; i < 5; ++i) s.world.Step(kStep); }, false},
        {"a step while another body falls", [](Scene& s) { s.world.Step(kStep); }, false},
        {"its pose read", [](Scene& s) { (void)s.world.GetPose(s.resting); }, false},
        {"moved from outside", [](Scene& s) { MoveTo(s.world, s.resting, glm::vec3(0.5f, 0.3f, 0)); }, true},
        {"put back where it stands", [](Scene& s) {
             // The same position and rotation written back still move the stamp: a new stamp says
             // the pose may have changed, not that it did.
             const BodyPose p = *s.world.GetPose(s.resting);
             s.world.SetPose(s.resting, p.position, p.rotation, glm::vec3(1.0f));
         }, true},
        {"rescaled", [](Scene& s) {
             const BodyPose p = *s.world.GetPose(s.resting);
             s.world.SetPose(s.resting, p.position, p.rotation, glm::vec3(0.5f));
         }, true},
        {"pushed and stepped", [](Scene& s) {
             // The velocity wakes the box so that the step carries it along; the stamp is compared
             // only after both calls.
             s.world.SetVelocity(s.resting, glm::vec3(1, 0, 0));
             s.world.Step(kStep);
         }, true},
        {"its floor taken away and stepped", [](Scene& s) {
             s.world.Remove(s.floor);
             s.world.Step(kStep);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, since a change such as removing the floor would spoil the
        // next one.
        Scene s;
        const uint64_t before = s.world.PoseStamp(s.resting);
        const BodyPose pose = *s.world.GetPose(s.resting);
        // 0 is what a removed id gives, so a live body must have another stamp.
        ASSERT_NE(before, 0u);
        c.change(s);
        EXPECT_EQ(s.world.PoseStamp(s.resting) != before, c.moves);
        // Only a standing stamp promises anything about the pose, and it promises exact equality,
        // hence no tolerance here.
        if (!c.moves) {
            EXPECT_EQ(s.world.GetPose(s.resting)->position, pose.position);
            EXPECT_EQ(s.world.GetPose(s.resting)->rotation, pose.rotation);
        }
    }
}

TEST(PoseStamp, AFallingBodyMovesItEveryStepAndAStaleIdHasNone) {
    Scene s;
    for (int i = 0; i < 10; ++i) {
        const uint64_t before = s.world.PoseStamp(s.falling);
        s.world.Step(kStep);
        EXPECT_NE(s.world.PoseStamp(s.falling), before) << "step " << i;
    }
    // Stamps of two bodies in one world are expected to differ as well, not just those of one body
    // over time.
    EXPECT_NE(s.world.PoseStamp(s.falling), s.world.PoseStamp(s.resting));
    const ColliderId gone = s.falling;
    s.world.Remove(gone);
    EXPECT_EQ(s.world.PoseStamp(gone), 0u);
}

} // namespace
} // namespace eng
