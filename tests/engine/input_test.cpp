/*
 * Feeds scripted pointer events to the backend and checks, frame by frame, the edges, held state
 * and movement that BeginFrame writes into one reused InputState.
 */
#include <gtest/gtest.h>

#include "engine/input/scripted_input_backend.h"

using namespace eng;

TEST(ScriptedInput, EdgesAcrossFramesAndTapsWithinOne) {
    ScriptedInputBackend in;
    InputState s;
    in.Down({10, 20});
    in.BeginFrame(s);
    EXPECT_TRUE(s.pointerDown);
    EXPECT_TRUE(s.pointerHeld);
    in.Move({30, 20});
    in.BeginFrame(s);
    EXPECT_FALSE(s.pointerDown);
    EXPECT_TRUE(s.pointerHeld);
    ASSERT_EQ(s.touches.size(), 1u);
    // The pointer went from x 10 to 30 between frames, hence 20.
    EXPECT_FLOAT_EQ(s.touches[0].deltaPosition.x, 20.0f);
    in.Up({30, 20});
    in.BeginFrame(s);
    EXPECT_TRUE(s.pointerUp);
    EXPECT_FALSE(s.pointerHeld);
    in.BeginFrame(s);
    EXPECT_FALSE(s.pointerUp);
    // A tap shorter than a frame: down this frame, released the next.
    in.Down({5, 5});
    in.Up({5, 5});
    in.BeginFrame(s);
    EXPECT_TRUE(s.pointerDown);
    EXPECT_TRUE(s.pointerHeld);
    // No new event is queued here: the release held back from the tap arrives now.
    in.BeginFrame(s);
    EXPECT_TRUE(s.pointerUp);
    EXPECT_FALSE(s.pointerHeld);
}
