// Physics components from scene data: a template that names every field, and
// a live copy of a built ragdoll, both stepped.
#include <gtest/gtest.h>

#include "engine/data/asset_library.h"
#include "engine/data/registry.h"
#include "engine/data/template.h"
#include "engine/data/template_library.h"
#include "engine/physics/joint.h"
#include "engine/physics/ragdoll_builder.h"
#include "scene_fixture.h"

// Checks that physics components which come from data or from a copy work like ones added in code.
// Each test instantiates into a DataScene, compares fields or references before the first step,
// then steps the world and judges the result by poses, joint ids and contacts. The order matters,
// because joints are made and bodies move only during steps.
ENG_USE_LINK_ANCHOR(Physics);

namespace eng {
namespace {

using test::PhysicsScene;

// Members are built in declaration order, so assets has to stay above templates, whose constructor
// takes it.
struct DataScene : PhysicsScene {
    AssetLibrary assets;
    TemplateLibrary templates{PIPDASH_PHYSICS_FIXTURES "/templates", assets};
    DataScene() { EngLinkAnchor_Physics(); }
};

TEST(SceneData, ATemplateNamesEveryFieldAndItsBodiesFallAndHingeInIt) {
    DataScene s;
    Object* swing = Instantiate(s.world, s.templates.Get("Swing"), glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(swing, nullptr);
    const BoxCollider& floor = *swing->FindChild("Floor")->GetComponent<BoxCollider>();
    EXPECT_EQ(floor.size, glm::vec3(10, 1, 10));
    EXPECT_FLOAT_EQ(floor.friction, 0.8f);
    EXPECT_EQ(floor.object().layer(), kGroundLayer);
    const BoxCollider& pit = *swing->FindChild("Pit")->GetComponent<BoxCollider>();
    EXPECT_TRUE(pit.isTrigger);
    EXPECT_EQ(pit.center, glm::vec3(0, 0.05f, 0));
    Object* arm = swing->FindChild("Arm");
    EXPECT_FLOAT_EQ(arm->GetComponent<Rigidbody>()->mass, 2.0f);
    EXPECT_FLOAT_EQ(arm->GetComponent<Rigidbody>()->angularDrag, 0.5f);
    EXPECT_FLOAT_EQ(arm->GetComponent<CapsuleCollider>()->height, 1.2f);
    Object* hand = arm->FindChild("Hand");
    const Rigidbody& handBody = *hand->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(handBody.drag, 0.1f);
    EXPECT_FLOAT_EQ(hand->GetComponent<SphereCollider>()->bounciness, 0.1f);
    const HingeJoint& hinge = *hand->GetComponent<HingeJoint>();
    // Compares addresses: the reference must lead to the Rigidbody on this instance's own arm, not
    // merely to some body with equal values.
    EXPECT_EQ(hinge.connectedBody.Get(), arm->GetComponent<Rigidbody>());
    EXPECT_EQ(hinge.anchor, glm::vec3(0, -0.2f, 0));
    EXPECT_FLOAT_EQ(hinge.lowerLimit, -45.0f);
    const ConeTwistJoint& cone = *arm->FindChild("Shoulder")->GetComponent<ConeTwistJoint>();
    EXPECT_EQ(cone.swingAxis, glm::vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(cone.swingSpan2, 30.0f);
    EXPECT_FLOAT_EQ(cone.twistSpan, 5.0f);

    // Added before the first step, so step 0 of its track is step 0 of the fall and the range 0 to
    // 100 below covers the whole run.
    test::ContactLog& pitLog = s.Log(pit.object());
    s.Steps(100);
    EXPECT_FALSE(hinge.physicsId().IsNull());
    EXPECT_TRUE(cone.physicsId().IsNull()) << "a kinematic body takes no joint";
    EXPECT_LT(hand->transform().position().y, 0.5f) << "fallen onto the floor";
    // The arm's capsule is 1.2 high, so 0.6 up from its center is its end. That point and the
    // hand's anchor, both taken to world space, must nearly coincide.
    EXPECT_LT(glm::distance(arm->transform().TransformPoint(glm::vec3(0, 0.6f, 0)),
                            hand->transform().TransformPoint(hinge.anchor)), 0.05f)
        << "held at the hinge";
    EXPECT_NE(pitLog.Track("Hand", 0, 100).find('B'), std::string::npos) << "the hand landed in the pit";
}

TEST(SceneData, ALiveCopyOfARagdollIsARagdollToo) {
    DataScene s;
    s.Box("Floor", glm::vec3(0, -0.5f, 0), glm::vec3(30, 1, 30));
    Object* source = s.world.CreateObject("Source");
    source->SetActive(false);
    BuildRagdoll(s.world, source, HumanoidRagdoll());
    // The source stays inactive, so only the copy takes part in the simulation. The tilt of 0.3
    // radians, about 17 degrees, makes it topple.
    Object* copy = Instantiate(s.world, *source, glm::vec3(4, 0.3f, 0), glm::angleAxis(0.3f, glm::vec3(1, 0, 0)));
    copy->SetActive(true);
    const std::vector<Joint*> joints = copy->GetComponentsInChildren<Joint>();
    ASSERT_EQ(joints.size(), 10u);
    for (Joint* j : joints) {
        ASSERT_NE(j->connectedBody.Get(), nullptr);
        // A reference still aimed at the source would pass the null check too, so the parent chain
        // is what tells the two apart.
        EXPECT_TRUE(j->connectedBody->transform().IsChildOf(copy->transform())) << "points inside the copy";
    }
    s.Steps(200);
    for (Joint* j : joints) EXPECT_TRUE(s.physics->physicsWorld().Contains(j->physicsId()));
    for (Rigidbody* rb : copy->GetComponentsInChildren<Rigidbody>()) {
        EXPECT_LT(rb->transform().position().y, 0.5f) << rb->object().name();
        // The floor's top is at y = 0, so a center at or below it means that the body sank in or
        // fell through.
        EXPECT_GT(rb->transform().position().y, 0.0f) << rb->object().name();
    }
}

} // namespace
} // namespace eng
