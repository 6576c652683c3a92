/*
 * Checks that the number of FixedUpdate calls follows scaled time, that an overlong frame is
 * limited, and that seeded random ranges repeat and keep to their bounds. StepCounter counts the
 * calls, and the tests reset it after a first frame so that only the frames under test are
 * measured.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/time/frame_loop.h"

using namespace eng;

namespace {
struct StepCounter : Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};
} // namespace

TEST(Time, FixedStepsFollowScaledTimeAndRunTimeChanges) {
    World w;
    auto& c = w.CreateObject("c")->AddComponent<StepCounter>();
    RunFrame(w, 1 / 60.f); // start
    c.steps = 0;
    RunFrames(w, 60, 1 / 60.f);
    EXPECT_NEAR(c.steps, 50, 1) << "0.02 s steps over one second";
    c.steps = 0;
    w.time.timeScale = 0.0f;
    RunFrames(w, 60, 1 / 60.f);
    EXPECT_EQ(c.steps, 0) << "time scale 0 pauses physics";
    // Slow motion: time scale 0.05 with a 0.001 s step keeps about as many steps per real second.
    w.time.timeScale = 0.05f;
    w.time.fixedDeltaTime = 0.001f;
    RunFrames(w, 60, 1 / 60.f); // drains the backlog left from the 0.02 s steps
    c.steps = 0;
    // 60 frames at scale 0.05 give 0.05 s of scaled time, so 50 steps of 0.001 s.
    RunFrames(w, 60, 1 / 60.f);
    EXPECT_NEAR(c.steps, 50, 1);
}

TEST(Time, LongFrameIsCappedAndStepsBounded) {
    World w;
    auto& c = w.CreateObject("c")->AddComponent<StepCounter>();
    RunFrame(w, 1 / 60.f);
    c.steps = 0;
    RunFrame(w, 5.0f);
    EXPECT_FLOAT_EQ(w.time.deltaTime, w.time.maximumDeltaTime);
    EXPECT_LE(c.steps, w.time.maxFixedStepsPerFrame);
    EXPECT_FLOAT_EQ(w.time.unscaledDeltaTime, 5.0f);
}

TEST(Random, RangesAndDeterminism) {
    Random a(7), b(7);
    bool sawLow = false, sawTop = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = a.Range(8, 12);
        // b must draw exactly once for each draw of a, or the two sequences fall out of step.
        ASSERT_EQ(v, b.Range(8, 12));
        ASSERT_GE(v, 8);
        ASSERT_LT(v, 12) << "upper bound excluded";
        sawLow |= v == 8;
        sawTop |= v == 11;
    }
    EXPECT_TRUE(sawLow && sawTop);
    // Equal bounds leave no value below the upper one, so the lower bound itself is expected.
    EXPECT_EQ(a.Range(5, 5), 5);
    Random f(1);
    for (int i = 0; i < 1000; ++i) {
        const float x = f.Range(-1.0f, 1.0f);
        ASSERT_GE(x, -1.0f);
        ASSERT_LE(x, 1.0f);
    }
}
