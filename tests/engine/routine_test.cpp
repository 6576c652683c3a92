/*
 * Checks how coroutine sequences on a Behaviour advance with the frame loop: when a wait ends,
 * which clock it follows and what ends a sequence early. Sequencer's routines record their
 * progress in step, which the tests read between calls to RunFrame or RunFrames. Each test builds
 * its own World and runs one frame before it starts a routine.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/time/frame_loop.h"

using namespace eng;

namespace {

struct Sequencer : Behaviour {
    int step = 0;
    double resumedAt = -1;
    bool flag = false;

    Routine WaitThenMark(float s) {
        step = 1;
        co_await WaitSeconds{s};
        step = 2;
        resumedAt = world().time.time;
    }
    Routine WaitReal(float s) {
        co_await WaitRealSeconds{s};
        step = 2;
    }
    Routine Child() {
        co_await WaitSeconds{0.5f};
        step += 10;
    }
    Routine Parent() {
        auto c = Child();
        co_await c;
        step += 1;
        auto immediate = Immediate();
        co_await immediate;
        step += 1;
    }
    Routine Immediate() {
        step += 100;
        co_return;
    }
    Routine UntilFlag() {
        // The condition captures this, so it reads the current flag rather than a copy; the
        // Sequencer must outlive the wait.
        auto w = WaitUntil{[this] { return flag; }};
        co_await w;
        step = 5;
    }
};

Sequencer& Make(World& w) {
    Object* o = w.CreateObject("seq");
    return o->AddComponent<Sequencer>();
}

} // namespace

TEST(Routine, WaitZeroResumesNextFrameAndSecondsAreScaled) {
    World w;
    auto& s = Make(w);
    RunFrame(w, 1 / 60.f);
    s.StartRoutine(s.WaitThenMark(0.0f));
    EXPECT_EQ(s.step, 1) << "runs at once up to its first wait";
    RunFrame(w, 1 / 60.f);
    EXPECT_EQ(s.step, 2);

    s.step = 0;
    const double start = w.time.time;
    s.StartRoutine(s.WaitThenMark(1.5f));
    // 89 frames make about 1.483 s, just short of the wait; two more reach about 1.517 s.
    RunFrames(w, 89, 1 / 60.f);
    EXPECT_EQ(s.step, 1);
    RunFrames(w, 2, 1 / 60.f);
    EXPECT_EQ(s.step, 2);
    EXPECT_GE(s.resumedAt - start, 1.5);
}

TEST(Routine, TimeScaleZeroFreezesScaledWaitsNotRealOnes) {
    World w;
    auto& scaled = Make(w);
    auto& real = Make(w);
    RunFrame(w, 1 / 60.f);
    scaled.StartRoutine(scaled.WaitThenMark(0.1f));
    real.StartRoutine(real.WaitReal(0.1f));
    w.time.timeScale = 0.0f;
    RunFrames(w, 120, 1 / 60.f);
    EXPECT_EQ(scaled.step, 1);
    EXPECT_EQ(real.step, 2);
    // Slow motion: at 0.05 a 0.1 s wait takes 2 s of real time.
    w.time.timeScale = 0.05f;
    // The scaled wait has made no progress so far, as the scale went to 0 before a frame ran. Now
    // 110 frames give 110 / 60 * 0.05 = 0.092 s, and 15 more bring it to 0.104 s.
    RunFrames(w, 110, 1 / 60.f);
    EXPECT_EQ(scaled.step, 1);
    RunFrames(w, 15, 1 / 60.f);
    EXPECT_EQ(scaled.step, 2);
}

TEST(Routine, DeactivationMidWaitEndsTheSequence) {
    World w;
    auto& s = Make(w);
    RunFrame(w, 1 / 60.f);
    auto h = s.StartRoutine(s.WaitThenMark(0.2f));
    EXPECT_TRUE(w.routines.IsRunning(h));
    s.object().SetActive(false);
    s.object().SetActive(true); // coming back does not revive it
    RunFrames(w, 60, 1 / 60.f);
    EXPECT_EQ(s.step, 1);
    EXPECT_FALSE(w.routines.IsRunning(h));
}

TEST(Routine, DestroyAndStopByHandleEndTheSequence) {
    World w;
    auto& a = Make(w);
    auto& b = Make(w);
    RunFrame(w, 1 / 60.f);
    a.StartRoutine(a.WaitThenMark(0.1f));
    auto hb = b.StartRoutine(b.WaitThenMark(0.1f));
    w.Destroy(&a.object());
    b.StopRoutine(hb);
    RunFrames(w, 30, 1 / 60.f);
    // Only b is read here, since a refers to a component of the destroyed object; the end of its
    // routine shows in the count.
    EXPECT_EQ(b.step, 1);
    EXPECT_EQ(w.routines.Count(), 0u);
}

TEST(Routine, NestedSequencesAndConditions) {
    World w;
    auto& s = Make(w);
    RunFrame(w, 1 / 60.f);
    s.StartRoutine(s.Parent());
    EXPECT_EQ(s.step, 0);
    // The child's 0.5 s is 30 frames, with one to spare for rounding.
    RunFrames(w, 31, 1 / 60.f);
    EXPECT_EQ(s.step, 10 + 1 + 100 + 1) << "a finished sub-sequence does not cost a frame";

    s.step = 0;
    s.StartRoutine(s.UntilFlag());
    RunFrames(w, 5, 1 / 60.f);
    EXPECT_EQ(s.step, 0);
    s.flag = true;
    RunFrame(w, 1 / 60.f);
    EXPECT_EQ(s.step, 5);
}

TEST(Routine, SeveralRunAtOnce) {
    World w;
    auto& s = Make(w);
    RunFrame(w, 1 / 60.f);
    for (int i = 0; i < 3; ++i) s.StartRoutine(s.WaitThenMark(0.1f * static_cast<float>(i + 1)));
    EXPECT_EQ(w.routines.Count(), 3u);
    // 8 frames are 0.133 s, past the 0.1 s wait but short of 0.2 s; 28 in all are 0.467 s, past
    // the 0.3 s one.
    RunFrames(w, 8, 1 / 60.f);
    EXPECT_EQ(w.routines.Count(), 2u);
    RunFrames(w, 20, 1 / 60.f);
    EXPECT_EQ(w.routines.Count(), 0u);
}
