// Rigid bodies and joints as components: dynamic bodies write their poses
// back, kinematic ones follow their transforms, settings changed at run time,
// extra colliders on a moving body, and joints made once both bodies are in.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "scene_fixture.h"

namespace eng {
namespace {

using test::PhysicsScene;

struct FallingBall {
    PhysicsScene s;
    SphereCollider* ball = nullptr;
    Rigidbody* body = nullptr;

    FallingBall() {
        s.Box("Floor", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
        ball = &s.Add<SphereCollider>("Ball", glm::vec3(0, 3, 0));
        body = &ball->object().AddComponent<Rigidbody>();
    }
    float y() const { return ball->transform().position().y; }
};

TEST(SceneBodies, ADynamicBodyFallsRestsAndWritesItsPoseBack) {
    FallingBall f;
    f.s.Steps(10);
    EXPECT_LT(f.y(), 3.0f - 0.5f * 9.81f * 0.2f * 0.2f * 0.9f) << "falling under gravity";
    EXPECT_LT(f.body->velocity().y, -1.5f);
    f.s.Steps(150);
    EXPECT_NEAR(f.y(), 0.5f, 0.02f) << "resting on the floor's top";
    EXPECT_NEAR(glm::length(f.body->velocity()), 0.0f, 0.05f);

    // Moving the transform from code teleports the body; the fall goes on from there.
    f.ball->transform().SetPosition(glm::vec3(4, 2, 0));
    f.s.Steps(1);
    EXPECT_NEAR(f.ball->transform().position().x, 4.0f, 1e-4f);
    EXPECT_GT(f.y(), 1.9f);
    f.s.Steps(100);
    EXPECT_NEAR(f.y(), 0.5f, 0.02f);
}

TEST(SceneBodies, SettingsChangedAtRunTime) {
    FallingBall f;
    f.body->useGravity = false;
    f.body->SetVelocity(glm::vec3(1, 0, 0));
    f.s.Steps(50);
    EXPECT_NEAR(f.y(), 3.0f, 1e-4f) << "no gravity";
    EXPECT_NEAR(f.ball->transform().position().x, 1.0f, 0.01f) << "one second at 1 unit/s";

    // Kinematic: held where its transform is, and moved only by it.
    f.body->useGravity = true;
    f.body->isKinematic = true;
    f.s.Steps(20);
    EXPECT_NEAR(f.y(), 3.0f, 1e-4f);
    f.ball->transform().SetPosition(glm::vec3(0, 2, 0));
    f.s.Steps(5);
    EXPECT_NEAR(f.y(), 2.0f, 1e-4f);

    // Dynamic again, it falls from there with the velocity it was given.
    f.body->isKinematic = false;
    f.body->SetVelocity(glm::vec3(0.0f));
    f.s.Steps(100);
    EXPECT_NEAR(f.y(), 0.5f, 0.02f);

    // Switched off, the Rigidbody leaves a static collider behind.
    f.body->SetEnabled(false);
    f.ball->transform().SetPosition(glm::vec3(0, 3, 0));
    f.s.Steps(20);
    EXPECT_NEAR(f.y(), 3.0f, 1e-4f);
    EXPECT_TRUE(Physics::CheckSphere(f.s.world, glm::vec3(0, 3, 0), 0.1f, kAllLayers));
}

TEST(SceneBodies, TheBodysSleepSettingsReachThePhysics) {
    // Landed after about 0.8 s: the quick sleeper is still 1.4 s later, the
    // other one still waits out Bullet's 2 s.
    for (float sleepSeconds : {0.3f, 2.0f}) {
        SCOPED_TRACE(sleepSeconds);
        FallingBall f;
        f.body->sleepSeconds = sleepSeconds;
        f.s.Steps(110);
        EXPECT_NEAR(f.y(), 0.5f, 0.02f);
        EXPECT_EQ(f.body->velocity() == glm::vec3(0.0f), sleepSeconds < 1.0f);
    }
}

TEST(SceneBodies, ABodyMadeInactiveStartsFromItsPoseAndVelocityWhenActivated) {
    PhysicsScene s;
    Object* holder = s.world.CreateObject("Holder");
    holder->SetActive(false);
    Object* ball = s.world.CreateObject("Ball", holder);
    // Collider first, body second: the order components arrive in does not matter.
    ball->AddComponent<SphereCollider>();
    Rigidbody& body = ball->AddComponent<Rigidbody>();
    body.useGravity = false;
    body.SetVelocity(glm::vec3(0, 0, 2));
    s.Steps(5);
    EXPECT_TRUE(body.physicsId().IsNull());

    holder->transform().SetPosition(glm::vec3(7, 1, 0));
    holder->SetActive(true);
    s.Steps(25);
    EXPECT_NEAR(ball->transform().position().x, 7.0f, 1e-4f);
    EXPECT_NEAR(ball->transform().position().z, 1.0f, 0.01f) << "half a second at 2 units/s";
    EXPECT_FALSE(body.physicsId().IsNull());
}

TEST(SceneBodies, OneColliderFormsAMovingBody) {
    PhysicsScene s;
    LogCapture log;
    Object* player = s.world.CreateObject("Player");
    player->transform().SetPosition(glm::vec3(0, 5, 0));
    player->AddComponent<Rigidbody>().useGravity = false;
    BoxCollider& sense = player->AddComponent<BoxCollider>();
    sense.isTrigger = true;
    SphereCollider& hull = player->AddComponent<SphereCollider>();
    CapsuleCollider& extra = player->AddComponent<CapsuleCollider>();
    s.Steps(1);
    // The first solid collider is the body; the trigger rides along; the second solid is left out.
    EXPECT_EQ(player->GetComponent<Rigidbody>()->physicsId(), hull.physicsId());
    EXPECT_FALSE(sense.physicsId().IsNull());
    EXPECT_TRUE(extra.physicsId().IsNull());
    EXPECT_EQ(log.Count("physics: a second solid collider on the moving body \"Player\" is left out"), 1);

    BoxCollider& coin = s.Box("Coin", glm::vec3(3, 5, 0), glm::vec3(0.4f), 0, true);
    test::ContactLog& coinLog = s.Log(coin.object());
    player->GetComponent<Rigidbody>()->SetVelocity(glm::vec3(10, 0, 0));
    s.Steps(30);
    EXPECT_NE(coinLog.lines.size(), 0u) << "the trigger on the moving body met the coin";
}

TEST(SceneBodies, AHingeHoldsTwoBodiesTogetherAndIsMadeAgainAfterABodyReturns) {
    PhysicsScene s;
    s.Box("Floor", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
    // Two boxes side by side, hinged at the edge between them, dropped tilted.
    Object* a = s.world.CreateObject("A");
    Object* b = s.world.CreateObject("B");
    const glm::quat tilt = glm::angleAxis(0.5f, glm::vec3(0, 0, 1));
    a->transform().SetRotation(tilt);
    b->transform().SetRotation(tilt);
    a->transform().SetPosition(glm::vec3(0, 3, 0));
    b->transform().SetPosition(glm::vec3(0, 3, 0) + tilt * glm::vec3(1.1f, 0, 0));
    for (Object* o : {a, b}) {
        o->AddComponent<Rigidbody>();
        o->AddComponent<BoxCollider>();
    }
    HingeJoint& hinge = b->AddComponent<HingeJoint>();
    hinge.connectedBody = a->GetComponent<Rigidbody>();
    hinge.anchor = glm::vec3(-0.55f, 0, 0);
    hinge.axis = glm::vec3(0, 0, 1);
    hinge.lowerLimit = -30.0f;
    hinge.upperLimit = 30.0f;
    auto gap = [&] {
        return glm::distance(a->transform().TransformPoint(glm::vec3(0.55f, 0, 0)),
                             b->transform().TransformPoint(hinge.anchor));
    };
    auto bend = [&] {
        const glm::quat relative = glm::inverse(a->transform().rotation()) * b->transform().rotation();
        return glm::degrees(2.0f * std::asin(std::min(1.0f, glm::length(glm::vec3(relative.x, relative.y, relative.z)))));
    };
    float widest = 0.0f;
    float mostBent = 0.0f;
    for (int i = 0; i < 150; ++i) {
        s.Steps(1);
        widest = std::max(widest, gap());
        mostBent = std::max(mostBent, bend());
    }
    EXPECT_FALSE(hinge.physicsId().IsNull());
    EXPECT_LT(widest, 0.05f) << "the anchor points stay together";
    EXPECT_GT(mostBent, 5.0f) << "landing tilted bends the hinge";
    EXPECT_LT(mostBent, 33.0f) << "within its limits";

    // A body switched off takes the joint with it; back on, the joint is made anew.
    b->GetComponent<BoxCollider>()->SetEnabled(false);
    s.Steps(1);
    EXPECT_FALSE(s.physics->physicsWorld().Contains(hinge.physicsId()));
    b->GetComponent<BoxCollider>()->SetEnabled(true);
    s.Steps(1);
    EXPECT_TRUE(s.physics->physicsWorld().Contains(hinge.physicsId()));
    hinge.SetEnabled(false);
    EXPECT_TRUE(hinge.physicsId().IsNull());
}

} // namespace
} // namespace eng
