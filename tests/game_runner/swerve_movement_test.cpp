// The physics swerve mover: the follower's speed before and after the start,
// the floor ray per physics step, and the model's heading toward the swerve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/layers.h"
#include "game/runner/swerve_movement.h"
#include "physics_scene.h"
#include "runner_scene.h"

namespace pip {
namespace {

using test::PhysicsScene;
using test::RunnerScene;

// Runs a swerve mover through simulated frames and checks its effect on the follower's speed, the
// controller's game-over flag and the model's yaw. The scene adds physics and a mover to the
// shared runner scene, whose world is built first because the physics member needs it. Tests that
// start play run at least one frame beforehand, and lay a floor unless its absence is what they
// check.
struct MoverScene : RunnerScene {
    PhysicsScene physics{world};
    SwerveMovement* mover = nullptr;

    MoverScene() {
        follower->speed = 5;
        mover = &player->AddComponent<SwerveMovement>();
        mover->floorLayer = eng::LayerBit(eng::kGroundLayer);
    }

    // The flag goes up before the event is raised, so a listener that reads it already finds the
    // game started.
    void Start() {
        controller->isGameStarted = true;
        controller->onGameStarted.Raise();
    }
};

TEST(SwerveMovement, HoldsTheFollowerUntilTheStartAndThenRunsAtForwardSpeed) {
    MoverScene s;
    s.physics.Box("Floor", {0, -0.5f, 200}, {10, 1, 420}, eng::kGroundLayer);
    s.Frames(3);
    EXPECT_FLOAT_EQ(s.follower->speed, 0);
    s.Start();
    // No frame runs between the start and this check, so the 9 has to be set by the event itself.
    EXPECT_FLOAT_EQ(s.follower->speed, 9);
    s.Frames(10);
    EXPECT_FLOAT_EQ(s.follower->speed, 9);
    EXPECT_FALSE(s.controller->isGameOver);
}

struct FloorCase {
    std::string name;
    std::vector<glm::vec3> floorCentres; // unit-high boxes, 10 wide, 4 long
    int layer;
    bool loses;
};

TEST(SwerveMovement, AMissedFloorRayEndsTheGame) {
    // In the gap case the boxes cover z from -4.1 to -0.1 and from 0.1 to 4.1, so a ray at z = 0
    // passes through the 0.2 wide opening.
    const std::vector<FloorCase> cases = {
        {"floor underfoot", {{0, -0.5f, 0}}, eng::kGroundLayer, false},
        {"floor far below", {{0, -800, 0}}, eng::kGroundLayer, false},
        {"floor above the ray's origin", {{0, 11, 0}}, eng::kGroundLayer, true},
        {"floor on another layer", {{0, -0.5f, 0}}, eng::kDefaultLayer, true},
        {"no floor", {}, eng::kGroundLayer, true},
        {"a gap narrower than the runner", {{0, -0.5f, -2.1f}, {0, -0.5f, 2.1f}}, eng::kGroundLayer, true},
    };
    for (const FloorCase& c : cases) {
        MoverScene s;
        s.follower->route = nullptr; // the runner stands at the origin
        for (const glm::vec3& at : c.floorCentres) s.physics.Box("Floor", at, {10, 1, 4}, c.layer);
        s.Frames(1);
        s.Start();
        s.Frames(3);
        EXPECT_EQ(s.controller->isGameOver, c.loses) << c.name;
    }
}

struct HoldCase {
    std::string name;
    bool started;
    bool lost;
    bool won;
    float expectedSpeed; // after another Part sets 4
};

TEST(SwerveMovement, TheFollowerIsHeldStillBeforeTheStartAndAfterALossUnlessWon) {
    const std::vector<HoldCase> cases = {
        {"before the start", false, false, false, 0.0f},
        {"before the start of a won game", false, false, true, 4.0f},
        {"running", true, false, false, 4.0f},
        {"lost", true, true, false, 0.0f},
    };
    for (const HoldCase& c : cases) {
        MoverScene s;
        // The game-over sequence would take the mover's object out of play;
        // here the mover stays to show what it does on its own.
        s.controller->player = nullptr;
        s.physics.Box("Floor", {0, -0.5f, 200}, {10, 1, 420}, eng::kGroundLayer);
        s.Frames(1);
        if (c.started) s.Start();
        s.controller->isGameOver = c.lost;
        s.controller->isGameWon = c.won;
        s.Frames(5);
        // Written after the state has settled: a held follower is put back to 0, while a running
        // one keeps 4, which shows the mover does not rewrite its 9 on later frames.
        s.follower->speed = 4;
        s.Frames(3);
        EXPECT_FLOAT_EQ(s.follower->speed, c.expectedSpeed) << c.name;
    }
}

float ModelYaw(const RunnerScene& s) { return s.model->transform().localEulerAngles().y; }

TEST(SwerveMovement, TheModelHeadsTowardTheSwerveAndBackWhenTheFingerLifts) {
    MoverScene s;
    s.physics.Box("Floor", {0, -0.5f, 200}, {10, 1, 420}, eng::kGroundLayer);
    s.model->transform().SetLocalEulerAngles({0, 90, 0});
    float x = 500;
    s.input.Down({x, 100});
    s.Frames(1);
    for (int i = 0; i < 30; ++i) {
        s.input.Move({x += 4, 100});
        s.Frames(1);
    }
    // Play is not started in this test, so the turn does not wait for it. The rest yaw is 90, and
    // the two bounds ask for more than 15 degrees to either side.
    EXPECT_GT(ModelYaw(s), 105.0f);
    for (int i = 0; i < 30; ++i) {
        s.input.Move({x -= 4, 100});
        s.Frames(1);
    }
    EXPECT_LT(ModelYaw(s), 75.0f);
    s.input.Up({x, 100});
    // At 60 frames a second this is 18 frames to come within 3 degrees of rest, then 18 more to
    // come within 0.5.
    s.Seconds(0.3f);
    EXPECT_NEAR(ModelYaw(s), 90.0f, 3.0f);
    s.Seconds(0.3f);
    EXPECT_NEAR(ModelYaw(s), 90.0f, 0.5f);
}

} // namespace
} // namespace pip
