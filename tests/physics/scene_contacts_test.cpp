// Trigger contacts through scene objects and the frame loop: the sequence a
// body moved through a trigger gets, switching either side off mid-contact,
// destroying the other side inside a handler, static pairs, repeatability.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ragdoll_builder.h"
#include "scene_fixture.h"

namespace eng {
namespace {

using test::ContactLog;
using test::PhysicsScene;

std::string ExpectedTrack(const std::vector<bool>& overlapping) {
    std::string track;
    bool before = false;
    for (bool now : overlapping) {
        track += now ? (before ? 'S' : 'B') : (before ? 'E' : '.');
        before = now;
    }
    return track;
}

enum class Mover { PlainCollider, KinematicBody, ChildOfMovingRig };

TEST(SceneContacts, ABodyMovedThroughATriggerBeginsStaysAndEnds) {
    for (Mover kind : {Mover::PlainCollider, Mover::KinematicBody, Mover::ChildOfMovingRig}) {
        SCOPED_TRACE(static_cast<int>(kind));
        PhysicsScene s;
        BoxCollider& gate = s.Box("Gate", glm::vec3(0.0f), glm::vec3(2.0f), 0, /*trigger=*/true);
        ContactLog& gateLog = s.Log(gate.object());
        // Like the runner: the collider may sit on a child of the object that moves.
        Object* moved = s.world.CreateObject("Rig");
        Object* runner = kind == Mover::ChildOfMovingRig ? s.world.CreateObject("Runner", moved) : moved;
        if (kind != Mover::ChildOfMovingRig) runner->SetName("Runner");
        runner->AddComponent<SphereCollider>().radius = 0.25f;
        if (kind == Mover::KinematicBody) runner->AddComponent<Rigidbody>().isKinematic = true;
        ContactLog& runnerLog = s.Log(*runner);

        std::vector<bool> truth;
        for (int i = 0; i < 60; ++i) {
            const float x = -3.03f + 0.1f * i;
            moved->transform().SetPosition(glm::vec3(x, 0, 0));
            s.Steps(1);
            truth.push_back(std::fabs(x) < 1.25f); // face on: overlapping exactly when nearer than the radius
        }
        const std::string expected = ExpectedTrack(truth);
        EXPECT_EQ(gateLog.Track("Runner", 0, 60), expected);
        EXPECT_EQ(runnerLog.Track("Gate", 0, 60), expected);
    }
}

TEST(SceneContacts, SwitchingEitherSideOffEndsTheContact) {
    PhysicsScene s;
    BoxCollider& gate = s.Box("Gate", glm::vec3(0.0f), glm::vec3(2.0f), 0, true);
    ContactLog& gateLog = s.Log(gate.object());
    SphereCollider& runner = s.Add<SphereCollider>("Runner", glm::vec3(0.0f));
    runner.object().AddComponent<Rigidbody>().isKinematic = true;
    ContactLog& runnerLog = s.Log(runner.object());
    // Handlers are called whatever their own enabled state.
    runnerLog.SetEnabled(false);

    s.Steps(2);                          // B S
    gate.SetEnabled(false);
    s.Steps(2);                          // E .   (the gate's object is still active: both hear it)
    gate.SetEnabled(true);
    s.Steps(2);                          // B S
    runner.object().SetActive(false);
    s.Steps(2);                          // E .   (to the gate only)
    runner.object().SetActive(true);
    s.Steps(1);                          // B
    gate.SetEnabled(false);              // off and on between two steps is no change
    gate.SetEnabled(true);
    s.Steps(1);                          // S
    EXPECT_EQ(gateLog.Track("Runner", 0, 10), "BSE.BSE.BS");
    EXPECT_EQ(runnerLog.Track("Gate", 0, 10), "BSE.BS..BS");
}

TEST(SceneContacts, DestroyingTheOtherObjectInsideItsBeginHandler) {
    PhysicsScene s;
    BoxCollider& gate = s.Box("Gate", glm::vec3(0.0f), glm::vec3(2.0f), 0, true);
    ContactLog& gateLog = s.Log(gate.object());
    gateLog.onEnter = [&](Collider& other) {
        if (other.object().name() == "Coin") s.world.Destroy(&other.object());
    };
    SphereCollider& coin = s.Add<SphereCollider>("Coin", glm::vec3(5, 0, 0));
    ContactLog& coinLog = s.Log(coin.object());
    SphereCollider& runner = s.Add<SphereCollider>("Runner", glm::vec3(-5, 0, 0));
    s.Steps(1);

    // Both enter in the same step; the coin goes at the end of the frame.
    coin.transform().SetPosition(glm::vec3(0.5f, 0, 0));
    runner.transform().SetPosition(glm::vec3(-0.5f, 0, 0));
    const Handle<Object> coinObject = coin.object().handle();
    std::vector<std::string> coinLines;
    coinLog.onEnter = [&](Collider& other) { coinLines.push_back(other.object().name()); };
    s.Steps(1);
    EXPECT_EQ(coinObject.Get(), nullptr);
    EXPECT_EQ(coinLines, std::vector<std::string>{"Gate"}) << "the coin's side was handed its begin too";
    s.Steps(2);
    runner.transform().SetPosition(glm::vec3(-5, 0, 0));
    s.Steps(1);
    // No End for a collider that is gone: there is nothing left to hand over.
    EXPECT_EQ(gateLog.Track("Coin", 1, 5), "B...");
    EXPECT_EQ(gateLog.Track("Runner", 1, 5), "BSSE");
}

// Every behaviour of the object hears the contact, in component order, however
// many it has; one added by a handler hears the next contact, not this one.
TEST(SceneContacts, EveryBehaviourOfAnObjectHearsItsContactsInOrder) {
    PhysicsScene s;
    BoxCollider& gate = s.Box("Gate", glm::vec3(0.0f), glm::vec3(2.0f), 0, true);
    std::vector<int> heard;
    static constexpr int kLogs = 11; // more than fit beside the step without a list of their own
    for (int i = 0; i < kLogs; ++i) {
        ContactLog& log = s.Log(gate.object());
        log.onEnter = [&heard, &gate, &s, i](Collider&) {
            heard.push_back(i);
            if (i == 0) s.Log(gate.object()).onEnter = [&heard](Collider&) { heard.push_back(kLogs); };
        };
    }
    SphereCollider& runner = s.Add<SphereCollider>("Runner", glm::vec3(-5, 0, 0));
    s.Steps(1);
    runner.transform().SetPosition(glm::vec3(0, 0, 0));
    s.Steps(1);
    std::vector<int> once;
    for (int i = 0; i < kLogs; ++i) once.push_back(i);
    EXPECT_EQ(heard, once);
    runner.transform().SetPosition(glm::vec3(-5, 0, 0));
    s.Steps(1);
    runner.transform().SetPosition(glm::vec3(0, 0, 0));
    heard.clear();
    s.Steps(1);
    once.push_back(kLogs); // the first handler added one more the first time
    EXPECT_EQ(heard, once);
}

TEST(SceneContacts, StaticPairsAreNoContactsUntilOneSideMoves) {
    PhysicsScene s;
    s.Box("Floor", glm::vec3(0, -0.5f, 0), glm::vec3(10, 1, 10));
    BoxCollider& firePath = s.Box("FirePath", glm::vec3(0, 0.05f, 0), glm::vec3(2, 0.2f, 2), 0, true);
    ContactLog& fireLog = s.Log(firePath.object());
    BoxCollider& crate = s.Box("Crate", glm::vec3(4, 0.5f, 0), glm::vec3(1.0f));
    s.Steps(3);
    EXPECT_TRUE(fireLog.lines.empty()) << "a trigger lying on the floor hears nothing of it";

    // Its first move makes the crate kinematic: from then on it meets static triggers.
    crate.transform().SetPosition(glm::vec3(0.5f, 0.5f, 0));
    s.Steps(1);
    EXPECT_EQ(fireLog.Track("Crate", 3, 4), "B");

    // Continue is once per physics step, not per frame: 1/60 s frames, 0.02 s steps.
    const double before = s.world.time.fixedTime;
    fireLog.lines.clear();
    RunFrames(s.world, 30, 1.0f / 60.0f);
    const int steps = static_cast<int>(std::lround((s.world.time.fixedTime - before) / 0.02));
    EXPECT_EQ(steps, 25);
    EXPECT_EQ(static_cast<int>(fireLog.lines.size()), steps);
    EXPECT_EQ(fireLog.Track("Floor", -1, 0), ".") << "still nothing from the floor";
}

// A ragdoll tumbling over a row of triggers while a kinematic body sweeps through them.
std::vector<std::string> RunTumbleScene() {
    PhysicsScene s;
    std::vector<std::string> sequence;
    s.Box("Floor", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
    for (int i = 0; i < 12; ++i) {
        const std::string name = "Strip" + std::to_string(i);
        BoxCollider& strip = s.Box("", glm::vec3(-2.4f + 0.4f * i, 0.3f, 0), glm::vec3(0.4f, 0.6f, 3.0f), 0, true);
        strip.object().SetName(name);
        s.Log(strip.object()).sequence = &sequence;
    }
    SphereCollider& sweeper = s.Add<SphereCollider>("Sweeper", glm::vec3(-4, 0.3f, 0.5f));
    sweeper.radius = 0.3f;
    sweeper.object().AddComponent<Rigidbody>().isKinematic = true;
    Object* holder = s.world.CreateObject("Holder");
    holder->transform().SetRotation(glm::angleAxis(0.4f, glm::normalize(glm::vec3(1, 0, 0.3f))));
    holder->transform().SetPosition(glm::vec3(0, 0.3f, 0));
    BuildRagdoll(s.world, holder, HumanoidRagdoll());
    for (int i = 0; i < 250; ++i) {
        sweeper.transform().SetPosition(glm::vec3(-4.0f + 0.032f * i, 0.3f, 0.5f));
        s.Steps(1);
    }
    return sequence;
}

TEST(SceneContacts, TheSameSceneGivesTheSameSequence) {
    const std::vector<std::string> first = RunTumbleScene();
    const std::vector<std::string> second = RunTumbleScene();
    ASSERT_GT(first.size(), 100u) << "the scene should make plenty of contacts";
    EXPECT_EQ(first, second);
}

} // namespace
} // namespace eng
