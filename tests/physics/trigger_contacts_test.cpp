// Trigger contacts: exact begin/stay/end, switching colliders off, removal from
// inside a handler, and repeatability.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/ragdoll.h"
#include "physics_test_util.h"

namespace eng {
namespace {

using test::BoxDesc;
using test::Kinematic;
using test::MoveTo;
using test::SphereDesc;
using test::Trigger;

char KindChar(ContactKind kind) {
    switch (kind) {
    case ContactKind::Begin: return 'B';
    case ContactKind::Stay: return 'S';
    case ContactKind::End: return 'E';
    }
    return '?';
}

// The events of one pair over a run, one character per step ('.' = none).
std::string PairTrack(const std::vector<std::vector<ContactEvent>>& steps, uint64_t a, uint64_t b) {
    std::string track;
    for (const auto& events : steps) {
        char c = '.';
        for (const ContactEvent& e : events) {
            if ((e.userDataA == a && e.userDataB == b) || (e.userDataA == b && e.userDataB == a)) {
                EXPECT_EQ(c, '.') << "two events for one pair in one step";
                c = KindChar(e.kind);
            }
        }
        track += c;
    }
    return track;
}

// What the track must be, from whether the shapes really overlap at each step.
std::string ExpectedTrack(const std::vector<bool>& overlapping) {
    std::string track;
    bool before = false;
    for (bool now : overlapping) {
        track += now ? (before ? 'S' : 'B') : (before ? 'E' : '.');
        before = now;
    }
    return track;
}

// Distance from a point to a box at the origin as Bullet shapes it: its edges
// and corners are rounded by the collision margin (0.04), faces stay put.
float DistanceToBox(glm::vec3 p, glm::vec3 half) {
    const float margin = 0.04f;
    const glm::vec3 outside = glm::max(glm::abs(p) - (half - margin), glm::vec3(0.0f));
    return glm::length(outside) - margin;
}

struct CrossingCase {
    const char* name;
    ColliderDesc trigger;
    ColliderDesc mover;
    glm::vec3 from;
    glm::vec3 to;
    std::function<bool(glm::vec3)> overlaps; // mover center -> exact answer
};

// A mover swept through a trigger at the origin, corner or face first. The
// corner paths are where a bounding-box test begins early and ends late.
TEST(TriggerContacts, BeginStayEndFollowTheExactShapes) {
    const std::vector<CrossingCase> cases = {
        {"sphere through sphere, diagonal", Trigger(SphereDesc(1.0f, 0, 1)), Kinematic(SphereDesc(0.1f, 0, 2)),
         {2.003f, 2.003f, 0}, {-2.003f, -2.003f, 0},
         [](glm::vec3 p) { return glm::length(p) < 1.1f; }},
        {"sphere past box corner", Trigger(BoxDesc(glm::vec3(2.0f), 0, 1)), Kinematic(SphereDesc(0.1f, 0, 2)),
         {2.003f, 2.003f, 0}, {-2.003f, -2.003f, 0},
         [](glm::vec3 p) { return DistanceToBox(p, glm::vec3(1.0f)) < 0.1f; }},
        {"box through box, face on", Trigger(BoxDesc(glm::vec3(2.0f), 0, 1)), Kinematic(BoxDesc(glm::vec3(0.2f), 0, 2)),
         {2.003f, 0.3f, 0.2f}, {-2.003f, 0.3f, 0.2f},
         [](glm::vec3 p) { return std::fabs(p.x) < 1.1f; }},
        {"solid sphere through box trigger", Trigger(BoxDesc(glm::vec3(2.0f), 0, 1)), Kinematic(SphereDesc(0.5f, 0, 2)),
         {0.0f, 3.0f, 0.0f}, {0.0f, -3.0f, 0.0f},
         [](glm::vec3 p) { return std::fabs(p.y) < 1.5f; }},
    };
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        world.Add(c.trigger, glm::vec3(0.0f));
        ColliderId mover = world.Add(c.mover, c.from);
        std::vector<std::vector<ContactEvent>> steps;
        std::vector<bool> truth;
        const int count = 400;
        for (int i = 0; i <= count; ++i) {
            const glm::vec3 p = glm::mix(c.from, c.to, float(i) / count);
            MoveTo(world, mover, p);
            steps.push_back(world.Step(0.02f));
            truth.push_back(c.overlaps(p));
        }
        EXPECT_EQ(PairTrack(steps, 1, 2), ExpectedTrack(truth));
    }
}

TEST(TriggerContacts, DisablingEndsContactsAndEnablingBeginsThemAgain) {
    PhysicsWorld world;
    ColliderId trigger = world.Add(Trigger(BoxDesc(glm::vec3(2.0f), 0, 1)), glm::vec3(0.0f));
    ColliderId body = world.Add(Kinematic(SphereDesc(0.3f, 0, 2)), glm::vec3(0.0f));
    std::vector<std::vector<ContactEvent>> steps;
    steps.push_back(world.Step(0.02f));            // B
    steps.push_back(world.Step(0.02f));            // S
    world.SetEnabled(trigger, false);
    steps.push_back(world.Step(0.02f));            // E
    steps.push_back(world.Step(0.02f));            // .
    MoveTo(world, body, glm::vec3(0.2f, 0, 0));    // moving inside a disabled trigger is nothing
    steps.push_back(world.Step(0.02f));            // .
    world.SetEnabled(trigger, true);
    steps.push_back(world.Step(0.02f));            // B
    world.SetEnabled(trigger, false);              // off and on between steps: no change
    world.SetEnabled(trigger, true);
    steps.push_back(world.Step(0.02f));            // S
    world.SetEnabled(body, false);                 // the other side switched off ends it too
    steps.push_back(world.Step(0.02f));            // E
    EXPECT_EQ(PairTrack(steps, 1, 2), "BSE..BSE");
}

TEST(TriggerContacts, HandlerRemovingAColliderWhileTheCopyIsWalked) {
    PhysicsWorld world;
    world.Add(Trigger(BoxDesc(glm::vec3(4.0f), 0, 100)), glm::vec3(0.0f));
    ColliderId first = world.Add(Kinematic(SphereDesc(0.3f, 0, 1)), glm::vec3(10, 0, 0));
    ColliderId second = world.Add(Kinematic(SphereDesc(0.3f, 0, 2)), glm::vec3(12, 0, 0));
    world.Step(0.02f);
    MoveTo(world, first, glm::vec3(0.5f, 0, 0));
    MoveTo(world, second, glm::vec3(-0.5f, 0, 0));
    const std::vector<ContactEvent> events = world.Step(0.02f);
    ASSERT_EQ(events.size(), 2u);

    // The handler of the first begin removes the second body and, in the slot
    // it frees, makes a new body inside the trigger; the walk goes on over the copy.
    ColliderId replacement;
    std::vector<uint64_t> delivered;
    for (const ContactEvent& e : events) {
        const uint64_t other = e.userDataA == 100 ? e.userDataB : e.userDataA;
        delivered.push_back(other);
        if (e.kind == ContactKind::Begin && other == 1) {
            world.Remove(second);
            replacement = world.Add(Kinematic(SphereDesc(0.3f, 0, 3)), glm::vec3(0, 0.5f, 0));
            MoveTo(world, second, glm::vec3(50, 0, 0)); // stale: ignored
            world.SetEnabled(second, false);            // stale: must not touch the replacement
        }
    }
    EXPECT_EQ(delivered, (std::vector<uint64_t>{1, 2}));
    ASSERT_FALSE(world.Contains(second));
    EXPECT_EQ(replacement.index, second.index) << "the fixture expects the slot to be reused";
    EXPECT_TRUE(world.IsEnabled(replacement));

    std::vector<std::vector<ContactEvent>> steps;
    for (int i = 0; i < 3; ++i) steps.push_back(world.Step(0.02f));
    EXPECT_EQ(PairTrack(steps, 100, 1), "SSS");
    EXPECT_EQ(PairTrack(steps, 100, 2), "E..");
    EXPECT_EQ(PairTrack(steps, 100, 3), "BSS");
    for (const ContactEvent& e : steps[0]) {
        if (e.kind == ContactKind::End) {
            EXPECT_TRUE(e.a == second || e.b == second) << "End carries the old id";
        }
    }
}

TEST(TriggerContacts, EveryPairWithATriggerIsReportedOncePerStepInIdOrder) {
    PhysicsWorld world;
    // Two overlapping triggers, a solid inside one (static, then kinematic),
    // and a kinematic trigger that overlaps all three.
    ColliderId left = world.Add(Trigger(BoxDesc(glm::vec3(2.0f), 0, 1)), glm::vec3(-0.5f, 0, 0));
    ColliderId right = world.Add(Trigger(BoxDesc(glm::vec3(2.0f), 0, 2)), glm::vec3(0.5f, 0, 0));
    ColliderId solid = world.Add(BoxDesc(glm::vec3(0.5f), 0, 3), glm::vec3(-0.8f, 0, 0));
    world.Add(Kinematic(Trigger(SphereDesc(0.4f, 0, 4))), glm::vec3(0, 0.5f, 0));
    const std::vector<ContactEvent> restingOnly = world.Step(0.02f);
    ASSERT_EQ(restingOnly.size(), 2u) << "pairs of two static colliders are no contacts";

    // Made kinematic in place, the solid's pair with the left trigger begins.
    world.SetBodyType(solid, BodyType::Kinematic);
    EXPECT_EQ(world.GetBodyType(solid), BodyType::Kinematic);
    const std::vector<ContactEvent> events = world.Step(0.02f);

    std::vector<std::pair<uint64_t, uint64_t>> pairs;
    for (const ContactEvent& e : events) {
        EXPECT_EQ(e.kind, (e.userDataB == 3 ? ContactKind::Begin : ContactKind::Stay));
        EXPECT_LT(e.a, e.b);
        pairs.emplace_back(e.userDataA, e.userDataB);
    }
    // The solid box sits in the left trigger only; the two static triggers never pair.
    const std::vector<std::pair<uint64_t, uint64_t>> expected = {{1, 3}, {1, 4}, {2, 4}};
    EXPECT_EQ(pairs, expected);
    EXPECT_LT(left, right);

    const std::vector<ContactEvent> next = world.Step(0.02f);
    ASSERT_EQ(next.size(), expected.size());
    for (const ContactEvent& e : next) EXPECT_EQ(e.kind, ContactKind::Stay);
}

// A ragdoll tumbling over a row of triggers while a kinematic sweeps through them.
std::vector<std::tuple<int, ContactKind, uint64_t, uint64_t>> RunTumbleScene() {
    PhysicsWorld world;
    world.Add(BoxDesc(glm::vec3(20, 1, 20)), glm::vec3(0, -0.5f, 0));
    for (int i = 0; i < 12; ++i) {
        world.Add(Trigger(BoxDesc(glm::vec3(0.4f, 0.6f, 3.0f), 0, 1000 + i)), glm::vec3(-2.4f + 0.4f * i, 0.3f, 0));
    }
    ColliderId sweeper = world.Add(Kinematic(SphereDesc(0.3f, 0, 2000)), glm::vec3(-4, 0.3f, 0.5f));
    SpawnRagdoll(world, HumanoidRagdoll(), glm::vec3(0, 0.3f, 0),
                 glm::angleAxis(0.4f, glm::normalize(glm::vec3(1, 0, 0.3f))), 0, 1);
    std::vector<std::tuple<int, ContactKind, uint64_t, uint64_t>> log;
    for (int step = 0; step < 250; ++step) {
        MoveTo(world, sweeper, glm::vec3(-4.0f + 0.032f * step, 0.3f, 0.5f));
        for (const ContactEvent& e : world.Step(0.02f)) log.emplace_back(step, e.kind, e.userDataA, e.userDataB);
    }
    return log;
}

TEST(TriggerContacts, TheSameSceneGivesTheSameSequence) {
    const auto first = RunTumbleScene();
    const auto second = RunTumbleScene();
    ASSERT_GT(first.size(), 100u) << "the scene should make plenty of contacts";
    EXPECT_EQ(first, second);
}

// Pairs where neither side is heard are never reported; every pair with a
// listening side is, once per step, whichever sides changed, in either
// creation order; a collider that starts listening hears a touch going on
// begin at the next step.
TEST(TriggerContacts, OnlyPairsWithAListeningSideAreContacts) {
    auto deaf = [](ColliderDesc d) {
        d.listening = false;
        return d;
    };
    for (bool listenerFirst : {true, false}) {
        SCOPED_TRACE(listenerFirst ? "listener made first" : "listener made last");
        PhysicsWorld world;
        ColliderId listener{};
        auto addListener = [&] {
            listener = world.Add(Kinematic(Trigger(SphereDesc(0.5f, 0, 1))), glm::vec3(0.0f));
        };
        if (listenerFirst) addListener();
        const ColliderId floor = world.Add(deaf(BoxDesc(glm::vec3(10, 1, 10), 0, 2)), glm::vec3(0, -0.5f, 0));
        // Spinning pickups: one over the floor alone, one beside the listener.
        glm::vec3 at[2] = {{4, 0.3f, 0}, {0.8f, 0, 0}};
        const ColliderId pickups[2] = {world.Add(deaf(Kinematic(Trigger(BoxDesc(glm::vec3(1.0f), 0, 3)))), at[0]),
                                       world.Add(deaf(Kinematic(Trigger(BoxDesc(glm::vec3(1.0f), 0, 4)))), at[1])};
        if (!listenerFirst) addListener();
        // A resting listening trigger the second pickup moves into.
        world.Add(Trigger(BoxDesc(glm::vec3(3.0f), 0, 5)), glm::vec3(0.8f, 0, 3));

        std::vector<std::vector<ContactEvent>> steps;
        for (int i = 0; i < 6; ++i) {
            if (i == 2) at[1] = {0.8f, 0, 2};
            const glm::quat spin = glm::angleAxis(0.3f * static_cast<float>(i), glm::vec3(0, 1, 0));
            for (int k = 0; k < 2; ++k) world.SetPose(pickups[k], at[k], spin, glm::vec3(1.0f));
            if (i >= 3) MoveTo(world, listener, glm::vec3(0, 0, 0.01f * static_cast<float>(i)));
            if (i == 4) world.SetListening(floor, true);
            steps.push_back(world.Step(0.02f));
        }
        EXPECT_EQ(PairTrack(steps, 2, 3), "....BS") << "floor and pickup: heard once the floor listens";
        EXPECT_EQ(PairTrack(steps, 1, 4), "BSE...") << "listener and pickup, both changed at first";
        EXPECT_EQ(PairTrack(steps, 4, 5), "..BSSS") << "a pickup moving into a resting listener";
        EXPECT_EQ(PairTrack(steps, 1, 2), "BSSSSS") << "the listener on the floor";
        EXPECT_EQ(PairTrack(steps, 2, 4), "....BS") << "the second pickup over the floor";
    }
}

} // namespace
} // namespace eng
