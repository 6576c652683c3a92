// Hazards on the track: the cube lines and the chain fall.
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/time/frame_loop.h"
#include "game/level/cube_track_controller.h"
#include "game/level/rotate_on_touch.h"

namespace pip {
namespace {

// The dot of two unit quaternions is the cosine of half the angle between them, so the acos is
// doubled: a dot of 0.7071 gives 45, then 90 degrees. The absolute value makes q and -q count as
// the same rotation, and the cap at 1 keeps rounding from handing acos a value that yields NaN.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// Two lines of three cubes, tipped over, not yet floor.
struct CubeScene {
    eng::World world;
    CubeTrackController* cubes = nullptr;
    std::vector<eng::Object*> left, right;

    explicit CubeScene(uint64_t seed) {
        // Seeded before any frame runs, because the controller draws its line in the first frame.
        world.random.Seed(seed);
        eng::PhysicsSystem::Install(world);
        eng::Object* seg = world.CreateObject("CubeSegment");
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 3; ++i) {
                eng::Object* c = world.CreateObject(side ? "R" : "L", seg);
                c->transform().SetLocalPosition({side ? 1.5f : -1.5f, 0.0f, 2.0f * i});
                // The cubes of a line start at 60, 70 and 80 degrees about X, so settling has to
                // bring three different tilts to the same flat rotation.
                c->transform().SetLocalEulerAngles({60.0f + 10.0f * i, 0.0f, 0.0f});
                c->SetLayer(eng::NameToLayer("Default"));
                // The collider starts disabled and the layer is Default, so a cube fails both
                // halves of IsFloor until the controller changes them.
                c->AddComponent<eng::BoxCollider>().SetEnabled(false);
                (side ? right : left).push_back(c);
            }
        // The handles are filled in after the component is added but before the first frame, which
        // is when the controller reads them to choose.
        cubes = &seg->AddComponent<CubeTrackController>();
        for (auto* c : left) cubes->trackLeft.push_back(c->handle());
        for (auto* c : right) cubes->trackRight.push_back(c->handle());
    }
};

// Both conditions must hold: the Ground layer and an enabled collider. The object must have a
// BoxCollider, as the pointer is not checked.
bool IsFloor(const eng::Object* c) {
    return c->layer() == eng::NameToLayer("Ground") && c->GetComponent<eng::BoxCollider>()->enabled();
}

// Which line settles is random, so the test runs 16 seeds, works out the side from the result and
// checks both lines against it.
TEST(CubeTrackController, OneLineSettlesIntoFloorTheOtherSpinsForever) {
    bool leftSettled = false, rightSettled = false;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        CubeScene s(seed);
        eng::LogCapture log;
        eng::RunFrame(s.world, 1 / 60.f); // first frame: the lines are chosen
        // With the first frame this makes 13 frames, about 0.217 s, just short of the 0.25 s
        // settling time.
        eng::RunFrames(s.world, 12, 1 / 60.f); // 0.2 s: still settling
        for (auto* c : s.left) EXPECT_FALSE(IsFloor(c));
        for (auto* c : s.right) EXPECT_FALSE(IsFloor(c));

        // Now 17 frames, about 0.283 s, have run.
        eng::RunFrames(s.world, 4, 1 / 60.f); // past 0.25 s
        // One cube is enough to tell the side; the loops below hold the other cubes to the same
        // answer.
        const bool leftIsFloor = IsFloor(s.left[0]);
        const auto& settled = leftIsFloor ? s.left : s.right;
        const auto& spinning = leftIsFloor ? s.right : s.left;
        (leftIsFloor ? leftSettled : rightSettled) = true;
        for (auto* c : settled) {
            EXPECT_TRUE(IsFloor(c));
            EXPECT_LT(DegreesBetween(c->transform().localRotation(), glm::quat(1, 0, 0, 0)), 0.01f);
        }
        // One message is expected for each of the three settled cubes and none from the other
        // side. The capture was opened before the first frame, so it misses nothing.
        EXPECT_EQ(log.Count(leftIsFloor ? "left Track Completed 90" : "right Track Completed 90"), 3);
        EXPECT_EQ(log.Count(leftIsFloor ? "right Track Completed 90" : "left Track Completed 90"), 0);

        // The spinning line turns a full turn every 0.75 s, about its own X,
        // and never becomes floor.
        std::vector<glm::quat> before;
        for (auto* c : spinning) before.push_back(c->transform().localRotation());
        // 0.15 s of a 0.75 s turn is 0.2 of 360, the 72 degrees expected below. Staying under half
        // a turn matters, since DegreesBetween cannot report more than 180.
        eng::RunFrames(s.world, 9, 1 / 60.f); // 0.15 s: a fifth of a turn
        for (size_t i = 0; i < spinning.size(); ++i) {
            EXPECT_NEAR(DegreesBetween(spinning[i]->transform().localRotation(), before[i]), 72.0f, 1.0f);
            // Multiplying by the inverse of the old rotation on the left gives the turn in the
            // cube's own space, so its axis can be compared with local X. The sign is dropped
            // because either direction of spin will do.
            const glm::vec3 axis = glm::axis(glm::inverse(before[i]) * spinning[i]->transform().localRotation());
            EXPECT_NEAR(std::abs(axis.x), 1.0f, 1e-3f);
        }
        // Ten more seconds, over 13 turns, to show that the spinning line does not settle late.
        eng::RunFrames(s.world, 600, 1 / 60.f);
        for (auto* c : spinning) {
            EXPECT_EQ(c->layer(), eng::NameToLayer("Default"));
            EXPECT_FALSE(c->GetComponent<eng::BoxCollider>()->enabled());
        }
        for (auto* c : settled) EXPECT_TRUE(IsFloor(c));
        // What the runner's ground check sees: a floor under the settled line only.
        const eng::LayerMask ground = eng::MaskOfNames({"Ground"});
        for (auto* c : settled) EXPECT_TRUE(eng::Physics::CheckSphere(s.world, c->transform().position(), 0.3f, ground));
        // Searched on all layers, not just Ground, so a collider switched on under another layer
        // would be found too.
        for (auto* c : spinning)
            EXPECT_FALSE(eng::Physics::CheckSphere(s.world, c->transform().position(), 0.3f, eng::kAllLayers));
    }
    // Without these two checks, a controller that picked the same side for each seed would pass.
    EXPECT_TRUE(leftSettled);
    EXPECT_TRUE(rightSettled);
}

TEST(CubeTrackController, TheSpinningLineRestsUnseenAndIsWhereItBelongsWhenLookedAt) {
    // The same seed, one world drawn and one where nothing is (a headless run).
    CubeScene seen(3), unseen(3);
    unseen.world.tweens.SetCosmeticUnseen();
    // 40 frames are about 0.67 s, well past the settling time, so IsFloor can tell the lines
    // apart.
    eng::RunFrames(seen.world, 40, 1 / 60.f);
    eng::RunFrames(unseen.world, 40, 1 / 60.f);
    const bool leftIsFloor = IsFloor(seen.left[0]);
    ASSERT_EQ(IsFloor(unseen.left[0]), leftIsFloor) << "the settling line is no look-only motion";
    const auto& spinning = leftIsFloor ? unseen.right : unseen.left;
    const auto& spinningSeen = leftIsFloor ? seen.right : seen.left;

    std::vector<glm::quat> resting;
    for (auto* c : spinning) resting.push_back(c->transform().localRotation());
    // 50 frames are about 0.83 s, or 400 degrees of spin. That is 40 past a full turn, so a cube
    // that did turn could not end up back at its resting rotation.
    eng::RunFrames(seen.world, 50, 1 / 60.f);
    eng::RunFrames(unseen.world, 50, 1 / 60.f);
    for (size_t i = 0; i < spinning.size(); ++i)
        EXPECT_EQ(spinning[i]->transform().localRotation(), resting[i]) << "not turned while nobody looks";

    // The spin tells this line from the floor: a look that draws nothing
    // (everywhere in sight here) sees each cube where the drawn one stands.
    std::array<glm::vec4, 6> everywhere;
    // A plane with a zero normal and an offset of 1 gives 1 for any point, so nothing falls
    // outside any of the six.
    everywhere.fill(glm::vec4(0, 0, 0, 1));
    unseen.world.tweens.ShowCuesInSight(everywhere, 0.0f, glm::vec3(0.0f), 1e6f);
    for (size_t i = 0; i < spinning.size(); ++i) {
        const glm::quat a = spinning[i]->transform().localRotation(), b = spinningSeen[i]->transform().localRotation();
        // Compared bit by bit, not within a tolerance: the unseen spin must land on the very value
        // the drawn one reached frame by frame.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "looked at: " << i;
    }
    // Both worlds advance by the same number of frames, or their clocks and so their spins would
    // no longer match.
    eng::RunFrames(seen.world, 20, 1 / 60.f);
    eng::RunFrames(unseen.world, 20, 1 / 60.f);

    // Looked at again, each stands exactly where the drawn one does.
    unseen.world.tweens.ClearCosmeticReach();
    for (size_t i = 0; i < spinning.size(); ++i) {
        const glm::quat a = spinning[i]->transform().localRotation(), b = spinningSeen[i]->transform().localRotation();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << i;
    }
}

// A domino with the trigger as its child. No physics system is installed, so the tests call
// OnTriggerEnter themselves. The member order matters: piece needs world, and trigger is made
// under piece.
struct FallScene {
    eng::World world;
    eng::Object* piece = world.CreateObject("Domino");
    RotateOnTouch& trigger;
    eng::Collider* follower = nullptr;
    eng::Collider* stranger = nullptr;

    FallScene() : trigger(world.CreateObject("Trigger", piece)->AddComponent<RotateOnTouch>()) {
        // Yawed by 90 degrees so that a tip about the piece's own X differs from one about the
        // world's X.
        piece->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        eng::Object* f = world.CreateObject("FollowerDomino (3)");
        f->SetTag("FollowerDomino");
        follower = &f->AddComponent<eng::BoxCollider>();
        eng::Object* other = world.CreateObject("Player");
        other->SetTag("Player");
        stranger = &other->AddComponent<eng::BoxCollider>();
        eng::RunFrame(world, 1 / 60.f);
    }
};

TEST(RotateOnTouch, AFollowerDominoTipsTheParentFasterForHigherIds) {
    // A 2 ms step, fine enough to tell the fall times of neighbouring ids apart.
    constexpr float kDt = 1 / 500.f;
    // The times follow 0.75 - 0.096 * id and stop at zero: id 5 gives 0.75 - 0.48 = 0.27, while id
    // 8 would give -0.018 and so falls at once, as does 30.
    const struct { int id; float seconds; } rows[] = {{0, 0.75f}, {1, 0.654f}, {5, 0.27f}, {8, 0.0f}, {30, 0.0f}};
    for (const auto& row : rows) {
        FallScene s;
        s.trigger.id = row.id;
        const glm::quat start = s.piece->transform().localRotation();
        // The quarter turn is multiplied on the right, which applies it about the piece's own,
        // already yawed X axis.
        const glm::quat end = start * eng::EulerToQuat({90.0f, 0.0f, 0.0f});
        s.trigger.OnTriggerEnter(*s.stranger);
        eng::RunFrames(s.world, 10, kDt);
        EXPECT_EQ(s.piece->transform().localRotation(), start) << "only follower dominos tip it";

        s.trigger.OnTriggerEnter(*s.follower);
        ASSERT_EQ(s.world.tweens.Count(), 1u);
        float elapsed = 0.0f;
        // At least one frame runs, so a fall of zero seconds is measured as one step, hence the
        // max with kDt below. The 2 s limit ends the loop if the tween never finishes.
        do {
            eng::RunFrame(s.world, kDt);
            elapsed += kDt;
        } while (s.world.tweens.Count() > 0 && elapsed < 2.0f);
        EXPECT_LT(DegreesBetween(s.piece->transform().localRotation(), end), 0.1f) << "id " << row.id;
        EXPECT_NEAR(elapsed, std::max(row.seconds, kDt), 1.5f * kDt) << "id " << row.id;
    }
}

TEST(RotateOnTouch, APassingFollowerDominoSetsItOffThroughPhysics) {
    eng::World w;
    eng::PhysicsSystem::Install(w);
    eng::Object* piece = w.CreateObject("Domino");
    eng::Object* trigger = w.CreateObject("Trigger", piece);
    trigger->AddComponent<eng::BoxCollider>().isTrigger = true;
    trigger->AddComponent<RotateOnTouch>();
    // Both bodies start 5 units away from the trigger, so moving one to the origin later is a real
    // entry.
    auto spawn = [&w](const char* name, const char* tag) {
        eng::Object* o = w.CreateObject(name);
        o->SetTag(tag);
        o->transform().SetPosition({0, 0, -5});
        o->AddComponent<eng::BoxCollider>().size = glm::vec3(0.5f);
        return o;
    };
    eng::Object* player = spawn("Player", "Player");
    eng::Object* follower = spawn("FollowerDomino", "FollowerDomino");
    eng::RunFrames(w, 3, 1 / 60.f);

    // The player goes in first and alone: half a second of overlap with the wrong tag must leave
    // the piece upright.
    player->transform().SetPosition({0, 0, 0});
    eng::RunFrames(w, 30, 1 / 60.f);
    EXPECT_LT(DegreesBetween(piece->transform().localRotation(), glm::quat(1, 0, 0, 0)), 0.01f);

    player->transform().SetPosition({0, 0, -5});
    follower->transform().SetPosition({0, 0, 0});
    eng::RunFrames(w, 60, 1 / 60.f); // 1 s: the 0.75 s fall is over
    EXPECT_NEAR(DegreesBetween(piece->transform().localRotation(), glm::quat(1, 0, 0, 0)), 90.0f, 0.1f);
}

TEST(RotateOnTouch, TheFallEasesInAndOut) {
    FallScene s;
    const glm::quat start = s.piece->transform().localRotation();
    s.trigger.OnTriggerEnter(*s.follower);
    eng::RunFrame(s.world, 0.075f); // a tenth of the 0.75 s
    const float early = DegreesBetween(s.piece->transform().localRotation(), start);
    // 0.075 + 0.3 = 0.375 s is half of 0.75, where a symmetric ease has covered half of the 90
    // degrees.
    eng::RunFrame(s.world, 0.3f); // to the middle
    EXPECT_NEAR(DegreesBetween(s.piece->transform().localRotation(), start), 45.0f, 0.5f);
    // A linear fall would stand at 9 degrees after a tenth of the time.
    EXPECT_LT(early, 90.0f * 0.1f) << "slower than linear at the start";
}

} // namespace
} // namespace pip
