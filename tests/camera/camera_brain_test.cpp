// Camera rigs and the brain, stepped through the real frame loop.
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_rig.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/time/frame_loop.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class CameraBrainTest : public ::testing::Test {
protected:
    CameraBrainTest() : brain_(world_) {}

    // A rig standing still at `at`, looking along +Z.
    CameraRig& Rig(const char* name, glm::vec3 at, int priority, float blendTime = 2.0f) {
        Object* o = world_.CreateObject(name);
        o->transform().SetPosition(at);
        CameraRig& r = o->AddComponent<CameraRig>();
        r.priority = priority;
        r.blendTime = blendTime;
        return r;
    }

    glm::vec3 ViewAt() const { return brain_.CurrentView().position; }

    World world_;
    CameraBrain brain_;
};

TEST_F(CameraBrainTest, HighestPriorityIsLiveAndTiesGoToTheMostRecentlyEnabledOrRaised) {
    CameraRig& a = Rig("A", {0, 0, 0}, 10, 0.0f);
    CameraRig& b = Rig("B", {5, 0, 0}, 10, 0.0f);
    RunFrame(world_, kDt);
    EXPECT_EQ(brain_.LiveRig(), &b) << "equal priorities: the rig enabled last";
    EXPECT_EQ(ViewAt(), glm::vec3(5, 0, 0)) << "the first live rig is shown at once, not blended into";

    a.priority = 11;
    RunFrame(world_, kDt);
    EXPECT_EQ(brain_.LiveRig(), &a);

    b.priority = 11; // raised to a tie: the raised one wins
    RunFrame(world_, kDt);
    EXPECT_EQ(brain_.LiveRig(), &b);

    a.priority = 0;
    a.priority = 11; // lowered and raised back within a frame is no rise
    RunFrame(world_, kDt);
    EXPECT_EQ(brain_.LiveRig(), &b);

    b.object().SetActive(false);
    RunFrame(world_, kDt);
    EXPECT_EQ(brain_.LiveRig(), &a) << "an inactive rig cannot be live";
    b.object().SetActive(true);
    RunFrame(world_, kDt);
    EXPECT_EQ(brain_.LiveRig(), &b) << "re-activated counts as the most recent";

    b.SetEnabled(false);
    RunFrame(world_, kDt);
    EXPECT_EQ(brain_.LiveRig(), &a);
    world_.Destroy(&a.object());
    RunFrame(world_, kDt);
    RunFrame(world_, kDt);
    EXPECT_EQ(brain_.LiveRig(), nullptr);
    EXPECT_EQ(ViewAt(), glm::vec3(0, 0, 0)) << "with no rig left, the last view stays";
}

TEST_F(CameraBrainTest, PriorityChangeBlendsEasedOverTheNewRigsBlendTime) {
    CameraRig& from = Rig("From", {0, 0, 0}, 10);
    CameraRig& to = Rig("To", {10, 0, 0}, 0, 1.0f);
    to.fieldOfView = 40.0f;
    RunFrame(world_, kDt);
    ASSERT_EQ(brain_.LiveRig(), &from);

    to.priority = 20;
    RunFrame(world_, kDt);
    EXPECT_EQ(brain_.LiveRig(), &to);
    EXPECT_TRUE(brain_.IsBlending());
    EXPECT_LT(ViewAt().x, 0.01f) << "eased in: hardly moved after one frame";

    RunFrames(world_, 29, kDt); // half of the 1 s blend
    EXPECT_NEAR(ViewAt().x, 5.0f, 0.05f) << "in-out easing passes the middle at half time";
    EXPECT_NEAR(brain_.CurrentView().fovYDegrees, 50.0f, 0.1f);
    EXPECT_TRUE(brain_.IsBlending());

    RunFrames(world_, 30, kDt);
    EXPECT_FALSE(brain_.IsBlending());
    EXPECT_EQ(ViewAt(), glm::vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(brain_.CurrentView().fovYDegrees, 40.0f);

    // Back again with a rig that cuts.
    from.blendTime = 0.0f;
    from.priority = 30;
    RunFrame(world_, kDt);
    EXPECT_EQ(ViewAt(), glm::vec3(0, 0, 0));
}

TEST_F(CameraBrainTest, BlendOutOfAMovingRigFollowsItUntilItIsDisabled) {
    Object* runner = world_.CreateObject("Runner");
    CameraRig& game = Rig("Game", {0, 0, 0}, 10);
    game.follow = runner->handle();
    game.followOffset = {0, 0, 0};
    CameraRig& still = Rig("Still", {0, 0, 0}, 0, 1.0f);
    RunFrame(world_, kDt);

    still.priority = 20;
    for (int i = 1; i <= 30; ++i) { // the runner goes on along +Z at 6 m/s
        runner->transform().SetPosition({0, 0, 0.1f * float(i)});
        RunFrame(world_, kDt);
    }
    EXPECT_NEAR(ViewAt().z, 3.0f * 0.5f, 0.05f) << "half way between the moving rig and the still one";

    game.object().SetActive(false); // gone: the blend goes on from the pose shown
    const float shown = ViewAt().z;
    runner->transform().SetPosition({0, 0, 100});
    RunFrame(world_, kDt);
    EXPECT_LT(ViewAt().z, shown + 1e-4f);
    EXPECT_GT(ViewAt().z, 0.0f);
}

TEST_F(CameraBrainTest, BlendRunsOnScaledTimeButFinishesWhilePaused) {
    Rig("From", {0, 0, 0}, 10);
    CameraRig& to = Rig("To", {10, 0, 0}, 0, 1.0f);
    RunFrame(world_, kDt);

    world_.time.timeScale = 0.5f;
    to.priority = 20;
    RunFrames(world_, 60, kDt); // one real second at half speed: half way
    EXPECT_NEAR(ViewAt().x, 5.0f, 0.15f);

    world_.time.timeScale = 0.0f; // paused: the blend goes on in real time
    RunFrames(world_, 31, kDt);
    EXPECT_FALSE(brain_.IsBlending());
    EXPECT_EQ(ViewAt(), glm::vec3(10, 0, 0));

    brain_.SetBlendClock(BlendClock::Unscaled);
    CameraRig& third = Rig("Third", {0, 0, 10}, 30, 1.0f);
    (void)third;
    world_.time.timeScale = 0.25f;
    RunFrames(world_, 61, kDt);
    EXPECT_FALSE(brain_.IsBlending()) << "unscaled: slow motion does not slow the blend";
}

TEST_F(CameraBrainTest, FollowOffsetTurnsWithTheTargetAndLookAtAims) {
    Object* runner = world_.CreateObject("Runner");
    runner->transform().SetPosition({2, 0, 5});
    CameraRig& rig = Rig("Follow", {0, 0, 0}, 10);
    rig.follow = runner->handle();
    rig.lookAt = runner->handle();
    rig.followOffset = {0, 3, -6};
    rig.lookAtOffset = {0, 1, 0};

    RunFrame(world_, kDt);
    EXPECT_EQ(ViewAt(), glm::vec3(2, 3, -1));
    const glm::vec3 aim = glm::normalize(glm::vec3(2, 1, 5) - glm::vec3(2, 3, -1));
    const glm::vec3 forward = brain_.CurrentView().rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(forward, aim), 1.0f, 1e-5f);

    runner->transform().SetEulerAngles({0, 90, 0}); // now facing +X: behind it is -X
    RunFrame(world_, kDt);
    EXPECT_NEAR(ViewAt().x, 2.0f - 6.0f, 1e-4f);
    EXPECT_NEAR(ViewAt().z, 5.0f, 1e-4f);

    rig.followSpace = FollowSpace::World;
    RunFrame(world_, kDt);
    EXPECT_NEAR(ViewAt().z, -1.0f, 1e-4f);
    EXPECT_EQ(rig.transform().position(), ViewAt()) << "the rig's own transform is placed";
}

// A rig behind a runner that aims ahead of it: after a quarter turn either way
// it must still aim ahead along the runner's new heading, not off to the side
// where the old heading pointed; in world space the aim point stays put.
TEST_F(CameraBrainTest, LookAtOffsetTurnsWithTheTargetUnlessTheRigIsInWorldSpace) {
    struct Case {
        const char* name;
        float yaw;
        FollowSpace space;
        glm::vec3 aimPoint; // the runner stands at (2, 0, 5)
    };
    const Case cases[] = {
        {"right turn, target space", 90.0f, FollowSpace::Target, {2 + 6, 0, 5}},
        {"left turn, target space", -90.0f, FollowSpace::Target, {2 - 6, 0, 5}},
        {"no turn, target space", 0.0f, FollowSpace::Target, {2, 0, 5 + 6}},
        {"right turn, world space", 90.0f, FollowSpace::World, {2, 0, 5 + 6}},
    };
    Object* runner = world_.CreateObject("Runner");
    runner->transform().SetPosition({2, 0, 5});
    CameraRig& rig = Rig("Follow", {0, 0, 0}, 10);
    rig.follow = runner->handle();
    rig.lookAt = runner->handle();
    rig.followOffset = {0, 3, -6};
    rig.lookAtOffset = {0, 0, 6};
    for (const Case& c : cases) {
        runner->transform().SetEulerAngles({0, c.yaw, 0});
        rig.followSpace = c.space;
        RunFrame(world_, kDt);
        const CameraView view = brain_.CurrentView();
        const glm::vec3 forward = view.rotation * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::dot(forward, glm::normalize(c.aimPoint - view.position)), 1.0f, 1e-5f) << c.name;
    }
}

// A blend from a rig that faces a runner to one behind it, both aiming: a
// straight blend turns the camera sideways half way and shows only scenery.
// The swing round the aim point keeps the runner on screen in every frame,
// whether the old rig stays on or is switched off as the blend starts.
TEST_F(CameraBrainTest, BlendBetweenAimingRigsKeepsTheirTargetOnScreenAllTheWay) {
    for (const bool switchOff : {false, true}) {
        World world;
        CameraBrain brain(world);
        Object* runner = world.CreateObject("Runner");
        auto rig = [&](const char* name, int priority, glm::vec3 offset, glm::vec3 aim) -> CameraRig& {
            CameraRig& r = world.CreateObject(name)->AddComponent<CameraRig>();
            r.priority = priority;
            r.follow = runner->handle();
            r.lookAt = runner->handle();
            r.followOffset = offset;
            r.lookAtOffset = aim;
            r.fieldOfView = 55.0f;
            r.blendTime = 1.6f;
            return r;
        };
        CameraRig& front = rig("Front", 20, {1.2f, 2.6f, 7.0f}, {0, 1.4f, 0});
        rig("Behind", 10, {0.45f, 6.2f, -8.2f}, {0.45f, 0, 6.5f});
        RunFrame(world, kDt);
        front.priority = 0;
        if (switchOff) front.object().SetActive(false);
        float worst = 0.0f; // the largest share of the half frame the runner strayed to
        for (int f = 0; f < 120; ++f) {
            runner->transform().SetPosition({0, 0, f * kDt * 3.0f}); // it starts running meanwhile
            RunFrame(world, kDt);
            const CameraView& v = brain.CurrentView();
            const glm::vec3 local = glm::inverse(v.rotation) * (runner->transform().position() + glm::vec3(0, 0.9f, 0) - v.position);
            ASSERT_GT(local.z, 0.0f) << "frame " << f << ": the runner is behind the camera";
            const float halfHeight = std::tan(glm::radians(v.fovYDegrees * 0.5f));
            const float halfWidth = halfHeight * 9.0f / 16.0f; // a portrait phone
            worst = std::max({worst, std::fabs(local.x / local.z) / halfWidth, std::fabs(local.y / local.z) / halfHeight});
        }
        EXPECT_LT(worst, 0.8f) << (switchOff ? "old rig switched off" : "old rig left on");
        EXPECT_FALSE(brain.IsBlending());
    }
}

TEST_F(CameraBrainTest, FollowDampingLagsAndSettles) {
    Object* runner = world_.CreateObject("Runner");
    CameraRig& rig = Rig("Follow", {0, 0, 0}, 10);
    rig.follow = runner->handle();
    rig.followOffset = {0, 0, 0};
    rig.followDamping = 0.2f;
    RunFrame(world_, kDt);
    runner->transform().SetPosition({10, 0, 0});
    RunFrames(world_, 12, kDt); // 0.2 s: about two thirds of the way
    EXPECT_NEAR(ViewAt().x, 10.0f * (1.0f - std::exp(-1.0f)), 0.1f);
    RunFrames(world_, 120, kDt);
    EXPECT_NEAR(ViewAt().x, 10.0f, 1e-3f);
}

TEST_F(CameraBrainTest, ShakeMovesTheViewThenFadesOnRealTime) {
    Rig("Still", {0, 0, 0}, 10);
    RunFrame(world_, kDt);
    world_.time.timeScale = 0.0f;
    brain_.AddShake(0.5f, 0.5f);
    float moved = 0.0f;
    for (int i = 0; i < 15; ++i) {
        RunFrame(world_, kDt);
        moved = std::max(moved, glm::length(ViewAt()));
        EXPECT_LE(glm::length(ViewAt()), 0.5f * std::sqrt(2.0f) + 1e-4f);
    }
    EXPECT_GT(moved, 0.05f);
    RunFrames(world_, 16, kDt);
    EXPECT_EQ(ViewAt(), glm::vec3(0, 0, 0)) << "after its duration the shake is gone";
}

TEST(CameraBrainInstall, InstallMakesOneBrainOwnedByTheWorld) {
    World world;
    CameraBrain* brain = CameraBrain::Install(world);
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(CameraBrain::Install(world), brain);
    EXPECT_EQ(CameraBrain::Find(world), brain);
    Object* o = world.CreateObject("Rig");
    o->transform().SetPosition({1, 2, 3});
    o->AddComponent<CameraRig>();
    world.LoadSceneNow(0); // no loader: the scene's objects go, nothing is rebuilt
    RunFrame(world, kDt);
    EXPECT_EQ(world.Find("Rig"), nullptr);
    EXPECT_EQ(CameraBrain::Find(world), brain) << "the brain outlives scene loads";
    world.DestroyAllObjects();
    EXPECT_EQ(CameraBrain::Find(world), nullptr) << "shutting down takes the brain with the objects";
}

} // namespace
} // namespace eng
