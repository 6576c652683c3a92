// Slow motion: the time scale climbs back to 1 in real time, and the physics
// step, lowered with it, is back at 0.02 s when the time scale is.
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

TEST(SlowMoManager, PauseSetElsewhereRecoversIn2RealSecondsLeavingThePhysicsStep) {
    SlowMoScene s;
    eng::Time& t = s.world.time;
    t.timeScale = 0.0f;
    eng::RunFrames(s.world, s.FramesFor(1.95f), kFrame);
    EXPECT_LT(t.timeScale, 1.0f);
    EXPECT_GT(t.timeScale, 0.95f);
    eng::RunFrames(s.world, s.FramesFor(0.07f), kFrame);
    EXPECT_EQ(t.timeScale, 1.0f);
    EXPECT_EQ(t.fixedDeltaTime, 0.02f);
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
