// The ragdoll as scene objects: built under an inactive holder, activated at
// a pose the way the game swaps its character for it, falling onto a box
// floor at the normal and at the slow-motion step.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/joint.h"
#include "engine/physics/ragdoll_builder.h"
#include "scene_fixture.h"

namespace eng {
namespace {

using test::PhysicsScene;

// Drops a jointed ragdoll onto a box floor and judges it by its bodies' positions, velocities and
// how far they sink. The constructor of RagdollScene leaves it posed but inactive, Activate
// detaches it and switches it on, and Run steps the world and looks at the bodies after each step.
// Activate has to come before Run, or the ragdoll stays out of the physics. The deepest sink
// carries over from one Run to the next.
bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Half the smallest side of a box, otherwise the radius: the height of the centre when the
// collider lies flat on a floor at y = 0. A box of 0.2 x 0.4 x 0.3 gives 0.1. Whatever is neither
// box nor sphere is read as a capsule, so it must be one.
float Thickness(const Collider& c) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) return std::min({box->size.x, box->size.y, box->size.z}) * 0.5f;
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) return sphere->radius;
    return static_cast<const CapsuleCollider&>(c).radius;
}

struct RagdollScene {
    PhysicsScene s;
    Object* rig = nullptr;
    Object* holder = nullptr;
    Object* pelvis = nullptr;
    std::vector<Rigidbody*> bodies;
    float deepest = 0.0f; // most any body sank into the floor, relative to its thickness

    RagdollScene(glm::vec3 at, glm::quat turn) {
        s.Box("Floor", glm::vec3(0, -0.5f, 0), glm::vec3(30, 1, 30), kGroundLayer);
        // As in the game: an inactive ragdoll under the running character's rig.
        rig = s.world.CreateObject("Rig");
        holder = s.world.CreateObject("Ragdoll", rig);
        holder->SetActive(false);
        pelvis = BuildRagdoll(s.world, holder, HumanoidRagdoll());
        bodies = pelvis->GetComponentsInChildren<Rigidbody>(true);
        s.Steps(3);
        rig->transform().SetPosition(at);
        holder->transform().SetLocalRotation(turn);
    }
    void Activate() {
        // Detaching has to keep the world pose, which until now came partly from the rig.
        holder->transform().SetParent(nullptr, true);
        holder->SetActive(true);
    }
    // False at the first non-finite pose or velocity.
    bool Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            s.Steps(1);
            for (Rigidbody* rb : bodies) {
                const Transform& t = rb->transform();
                // Tested before deepest is updated: std::max(deepest, NaN) returns deepest, so a
                // NaN height would otherwise go unnoticed.
                if (!Finite(t.position()) || !Finite(rb->velocity()) || !Finite(rb->angularVelocity())) return false;
                const float thickness = Thickness(*rb->object().GetComponent<Collider>());
                // 0 is a centre at its own thickness above the floor, 1 a centre level with it:
                // thickness 0.1 at height 0.04 gives 0.6. Higher bodies give negative values and
                // change nothing.
                deepest = std::max(deepest, (thickness - t.position().y) / thickness);
            }
        }
        return true;
    }
};

// Angles are in radians, 0.3 being about 17 degrees. In the product the right factor applies
// first, so the sideways turn leans about z and then swings about y.
const glm::quat kTurns[] = {
    glm::angleAxis(0.3f, glm::vec3(1, 0, 0)),                                          // falls backward
    glm::angleAxis(-0.3f, glm::vec3(1, 0, 0)),                                         // falls forward
    glm::angleAxis(2.0f, glm::vec3(0, 1, 0)) * glm::angleAxis(0.2f, glm::vec3(0, 0, 1)), // sideways
    glm::angleAxis(1.57f, glm::vec3(1, 0, 0)),                                         // lying down
};

TEST(SceneRagdoll, BuiltAsAHierarchyOfBodiesAndJoints) {
    RagdollScene r(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    ASSERT_NE(r.pelvis, nullptr);
    EXPECT_EQ(r.pelvis->name(), "pelvis");
    EXPECT_EQ(r.bodies.size(), 11u);
    EXPECT_EQ(r.pelvis->GetComponentsInChildren<Joint>(true).size(), 10u);
    ASSERT_NE(r.pelvis->FindChild("torso/head"), nullptr);
    ASSERT_NE(r.pelvis->FindChild("torso/leftUpperArm/leftLowerArm"), nullptr);
    ASSERT_NE(r.pelvis->FindChild("rightUpperLeg/rightLowerLeg"), nullptr);
    EXPECT_EQ(r.s.physics->colliderCount(), 1) << "only the floor while the ragdoll is inactive";
    // The standing layout: the head 1.69 above the holder.
    EXPECT_NEAR(r.pelvis->FindChild("torso/head")->transform().position().y, 1.69f, 1e-4f);
}

TEST(SceneRagdoll, ActivatedAtAPoseItFallsAndSettlesOnTheFloor) {
    for (const glm::quat& turn : kTurns) {
        SCOPED_TRACE(testing::Message() << "turn " << turn.w << "," << turn.x << "," << turn.y << "," << turn.z);
        const glm::vec3 at(3, 0.3f, 7);
        RagdollScene r(at, turn);
        Object* head = r.pelvis->FindChild("torso/head");
        // One step of 0.02 s at 9.81 falls about 0.004, well within the 0.02 allowed below; a
        // start from the origin would be over 7 units off.
        const glm::vec3 headBefore = head->transform().position();
        r.Activate();
        ASSERT_TRUE(r.Run(1));
        // Its bodies start where the transforms were at activation.
        EXPECT_LT(glm::distance(head->transform().position(), headBefore), 0.02f);
        EXPECT_EQ(r.s.physics->colliderCount(), 12);

        // With the step above this makes 250, or 5 s of falling and settling before the end state
        // is read.
        ASSERT_TRUE(r.Run(249)) << "NaN in the ragdoll";
        EXPECT_LT(r.deepest, 0.6f) << "a limb landing under the torso may dip in, never down to its center";
        float fastest = 0.0f, spinniest = 0.0f, highest = 0.0f;
        for (Rigidbody* rb : r.bodies) {
            fastest = std::max(fastest, glm::length(rb->velocity()));
            spinniest = std::max(spinniest, glm::length(rb->angularVelocity()));
            highest = std::max(highest, rb->transform().position().y);
        }
        EXPECT_LT(fastest, 0.05f);
        EXPECT_LT(spinniest, 0.2f);
        EXPECT_LT(highest, 0.5f) << "lying down";
        EXPECT_LT(glm::distance(glm::vec2(r.pelvis->transform().position().x, r.pelvis->transform().position().z),
                                glm::vec2(at.x, at.z)), 2.0f)
            << "where it was activated";
    }
}

TEST(SceneRagdoll, SlowMotionStepsStayFiniteAndAboveTheFloor) {
    for (const glm::quat& turn : kTurns) {
        RagdollScene r(glm::vec3(0, 0.3f, 0), turn);
        // Set after the constructor's three normal steps and before activation, so the ragdoll
        // moves only in slow steps; 1500 of them make 1.5 s.
        r.s.world.time.fixedDeltaTime = 0.001f;
        r.Activate();
        ASSERT_TRUE(r.Run(1500)) << "NaN in the ragdoll";
        EXPECT_LT(r.deepest, 0.25f);
    }
}

} // namespace
} // namespace eng
