// Slow motion: the time scale climbs back to 1 in real time, and the physics
// step, lowered with it, is back at 0.02 s when the time scale is; a pause
// made elsewhere is never lifted by it.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/time/frame_loop.h"
#include "game/flow/slow_mo_manager.h"

namespace pip {
namespace {

constexpr float kFrame = 1 / 60.f;

struct SlowMoScene {
    eng::World world;
    SlowMoManager& slowMo = world.CreateObject("SlowMo")->AddComponent<SlowMoManager>();
    SlowMoScene() { eng::RunFrame(world, kFrame); }
    int FramesFor(float realSeconds) const { return static_cast<int>(realSeconds / kFrame + 0.5f); }
};

TEST(SlowMoManager, EffectRecoversIn1_9RealSecondsWithThePhysicsStep) {
    SlowMoScene s;
    eng::Time& t = s.world.time;
    s.slowMo.DoSlowMotionEffect();
    EXPECT_FLOAT_EQ(t.timeScale, 0.05f);
    EXPECT_FLOAT_EQ(t.fixedDeltaTime, 0.001f);

    // The backlog left from the normal step drains on the first slow frame.
    eng::RunFrame(s.world, kFrame);
    const double fixedBefore = t.fixedTime, timeBefore = t.time, backlogBefore = t.fixedAccumulator;
    eng::RunFrames(s.world, s.FramesFor(1.85f) - 1, kFrame);
    EXPECT_LT(t.timeScale, 1.0f);
    EXPECT_GT(t.timeScale, 0.95f);
    EXPECT_FLOAT_EQ(t.fixedDeltaTime, SlowMoManager::kNormalFixedStep * t.timeScale);
    // Physics kept pace with scaled time instead of dropping a capped backlog.
    EXPECT_NEAR((t.fixedTime - fixedBefore) + (t.fixedAccumulator - backlogBefore), t.time - timeBefore, 1e-4);

    eng::RunFrames(s.world, s.FramesFor(0.07f), kFrame);
    EXPECT_EQ(t.timeScale, 1.0f);
    EXPECT_EQ(t.fixedDeltaTime, SlowMoManager::kNormalFixedStep);
}

// A time scale someone else lowered is theirs: a pause with no slow motion
// under way holds for as long as it lasts, and one that falls in the middle
// of the recovery holds the recovery where it is; a pause lifted back to
// slow speed lets the recovery finish from there.
TEST(SlowMoManager, APauseSetElsewhereHoldsAndHoldsTheRecoveryUnderIt) {
    {
        SlowMoScene s;
        eng::Time& t = s.world.time;
        t.timeScale = 0.0f;
        eng::RunFrames(s.world, s.FramesFor(5.0f), kFrame);
        EXPECT_EQ(t.timeScale, 0.0f);
        EXPECT_EQ(t.fixedDeltaTime, 0.02f);
        EXPECT_FALSE(s.slowMo.recovering());
    }
    {
        SlowMoScene s;
        eng::Time& t = s.world.time;
        s.slowMo.DoSlowMotionEffect();
        eng::RunFrames(s.world, s.FramesFor(0.5f), kFrame);
        const float midway = t.timeScale;
        const float step = t.fixedDeltaTime;
        ASSERT_GT(midway, 0.2f);
        ASSERT_LT(midway, 0.4f);
        t.timeScale = 0.0f;
        const double clock = t.time;
        eng::RunFrames(s.world, s.FramesFor(5.0f), kFrame);
        EXPECT_EQ(t.timeScale, 0.0f);
        EXPECT_EQ(t.time, clock) << "nothing moves behind the pause";
        EXPECT_EQ(t.fixedDeltaTime, step);
        EXPECT_TRUE(s.slowMo.recovering());

        t.timeScale = midway;
        eng::RunFrames(s.world, s.FramesFor(0.5f), kFrame);
        EXPECT_NEAR(t.timeScale, midway + 0.25f, 0.02f);
        eng::RunFrames(s.world, s.FramesFor(1.5f), kFrame);
        EXPECT_EQ(t.timeScale, 1.0f);
        EXPECT_EQ(t.fixedDeltaTime, SlowMoManager::kNormalFixedStep);
        EXPECT_FALSE(s.slowMo.recovering());
    }
}

TEST(SlowMoManager, SceneValuesSetTheDepthAndLengthOfTheEffect) {
    SlowMoScene s;
    eng::Time& t = s.world.time;
    s.slowMo.timeScale = 0.5f;
    s.slowMo.effectTime = 1.0f;
    s.slowMo.DoSlowMotionEffect();
    EXPECT_FLOAT_EQ(t.fixedDeltaTime, 0.01f);
    eng::RunFrames(s.world, s.FramesFor(0.45f), kFrame);
    EXPECT_LT(t.timeScale, 1.0f);
    eng::RunFrames(s.world, s.FramesFor(0.07f), kFrame);
    EXPECT_EQ(t.timeScale, 1.0f);
    EXPECT_EQ(t.fixedDeltaTime, 0.02f);
}

} // namespace
} // namespace pip
