// Following the route: advance only after the start, pinned placement, yaw
// only, side movement above the threshold within -2.5 and 3.4, the fixed
// facing, and taking a rebuilt route up from where the rig stands.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/character/character_control.h"
#include "runner_scene.h"

namespace pip {
namespace {

using test::kDt;
using test::RunnerScene;

struct SwerveCase {
    std::string name;
    bool started;
    bool canMoveSideWays;
    float speed;
    float pixelsPerFrame; // dragged in every frame after the down frame
    int frames;
    float expectedOffset;
};

TEST(PathFollower, SwervesOnlyAboveTheThresholdAndWithinTheBounds) {
    const std::vector<SwerveCase> cases = {
        {"threshold drag never moves", true, true, 5, 2.5f, 120, 0.0f},
        {"three pixels move 0.03", true, true, 5, 3.0f, 1, 0.03f},
        {"fast right stops at 3.4", true, true, 5, 40.0f, 30, 3.4f},
        {"fast left stops at -2.5", true, true, 5, -40.0f, 30, -2.5f},
        {"side movement off", true, false, 5, 40.0f, 5, 0.0f},
        {"before the start", false, true, 5, 40.0f, 5, 0.0f},
        {"standing still still swerves", true, true, 0, 10.0f, 3, 0.3f},
    };
    for (const SwerveCase& c : cases) {
        RunnerScene scene;
        scene.follower->speed = c.speed;
        scene.follower->canMoveSideWays = c.canMoveSideWays;
        if (c.started) scene.StartPlay();
        float x = 500;
        scene.input.Down({x, 100});
        scene.Frames(1);
        for (int i = 0; i < c.frames; ++i) {
            x += c.pixelsPerFrame;
            scene.input.Move({x, 100});
            scene.Frames(1);
        }
        // The release zeroes the factor: the frame after it adds nothing.
        scene.input.Up({x, 100});
        scene.Frames(1);
        EXPECT_NEAR(scene.SideOffset(), c.expectedOffset, 1e-4f) << c.name;
    }
}

// From the middle of the screen a finger can take the runner to either
// bound on a small window as on a large one, and half way there by half the way.
TEST(PathFollower, FromTheMiddleADragReachesBothBoundsOnEveryWindowSize) {
    for (const glm::ivec2 window : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        const float w = static_cast<float>(window.x);
        for (const float towards : {1.0f, -1.0f}) {
            RunnerScene scene;
            scene.input.SetScreenSize(window);
            scene.follower->canMoveSideWays = true;
            scene.StartPlay();
            scene.input.Down({w * 0.5f, 100});
            scene.Frames(1);
            // A tenth of the screen (108 reference pixels) per frame.
            scene.input.Move({w * (0.5f + towards * 0.1f), 100});
            scene.Frames(1);
            EXPECT_NEAR(scene.SideOffset(), towards * 1.08f, 1e-3f) << w;
            for (int i = 2; i <= 5; ++i) {
                scene.input.Move({w * (0.5f + towards * 0.1f * i), 100});
                scene.Frames(1);
            }
            EXPECT_NEAR(scene.SideOffset(), towards > 0 ? 3.4f : -2.5f, 1e-4f) << w << " toward " << towards;
        }
    }
}

TEST(PathFollower, AdvancesOnlyAfterTheStartAndStaysPinnedToTheRoute) {
    RunnerScene scene;
    scene.follower->speed = 6;
    scene.rig->transform().SetPosition({7, 3, 9});
    scene.Frames(30);
    EXPECT_FLOAT_EQ(scene.follower->distanceTravelled, 0);
    EXPECT_NEAR(glm::length(scene.rig->transform().position()), 0.0f, 1e-3f);

    scene.StartPlay();
    scene.Frames(60);
    EXPECT_NEAR(scene.follower->distanceTravelled, 6.0f, 1e-3f);
    // Placed at the point one frame behind at most: the last advance and
    // placement happen in the same step.
    EXPECT_NEAR(scene.rig->transform().position().z, scene.follower->distanceTravelled, 1e-3f);

    scene.world.time.timeScale = 0;
    scene.Frames(30);
    EXPECT_NEAR(scene.follower->distanceTravelled, 6.0f, 1e-3f);
}

TEST(PathFollower, TakesTheRoutesHeadingButNoneOfItsRoll) {
    // A route toward +X whose frames lean far over on their side (a normals
    // angle away from the upright 90): the rig faces +X and stays upright.
    RunnerScene scene({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}});
    scene.path->holder().SetGlobalNormalsAngle(30.0f);
    const glm::quat r = scene.path->GetRotationAtDistance(20.0f);
    ASSERT_LT(std::abs((r * glm::vec3(0, 1, 0)).y), 0.5f) << "the route's frames should be rolled";
    scene.follower->speed = 10;
    scene.StartPlay();
    scene.Frames(60);
    const eng::Transform& t = scene.rig->transform();
    EXPECT_NEAR(t.forward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t.up().y, 1.0f, 1e-4f);
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, 0.01f);
}

TEST(PathFollower, HoldsTheFixedFacingWhileTheCharacterMayNotRotate) {
    RunnerScene scene; // the route heads +Z, a yaw of 0
    auto& character = scene.player->AddComponent<CharacterControl>();
    scene.StartPlay();
    character.canRotate = false;
    scene.Frames(2);
    EXPECT_NEAR(scene.rig->transform().eulerAngles().y, 90.0f, 1e-3f);
    character.canRotate = true;
    scene.Frames(1);
    EXPECT_NEAR(scene.rig->transform().forward().z, 1.0f, 1e-4f);
}

TEST(PathFollower, ARebuiltRouteIsTakenUpFromWhereTheRigStands) {
    RunnerScene scene(test::StraightRoute(100));
    scene.Frames(1); // subscribes; a route built before that leaves the rig at 0
    EXPECT_FLOAT_EQ(scene.follower->distanceTravelled, 0);

    scene.rig->transform().SetPosition({0, 0, 40});
    scene.path->holder().SetBezierPath(eng::BezierPath({{0, 0, 20}, {0, 0, 120}}, false));
    EXPECT_NEAR(scene.follower->distanceTravelled, 20.0f, 1e-2f);
    scene.Frames(1); // not started: re-placed at that point, not advanced
    EXPECT_NEAR(scene.rig->transform().position().z, 40.0f, 1e-2f);
}

TEST(PathFollower, WithoutARouteDoesNothingAtAll) {
    RunnerScene scene;
    scene.follower->route = nullptr;
    scene.follower->canMoveSideWays = true;
    scene.rig->transform().SetPosition({1, 2, 3});
    scene.StartPlay();
    scene.input.Down({100, 0});
    scene.Frames(1);
    scene.input.Move({200, 0});
    scene.Frames(2);
    EXPECT_FLOAT_EQ(scene.follower->distanceTravelled, 0);
    EXPECT_EQ(scene.rig->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(scene.SideOffset(), 0);
}

} // namespace
} // namespace pip
