#include "engine/platform/haptics.h"

#include <gtest/gtest.h>

namespace {
using eng::VibrationSequencer;
using eng::VibrationStep;

// Frames of 16 ms over a buzz-pause-buzz pattern: each step must begin in the
// frame where its start time falls, and the end must be announced once.
TEST(VibrationSequencer, StartsEachStepInTheFrameWhereItBegins) {
    VibrationSequencer seq;
    seq.Start({{40, 1.0f}, {30, 0.0f}, {50, 0.6f}});
    std::vector<std::pair<int, float>> begun; // (frame, intensity)
    for (int frame = 0; frame < 12; ++frame) {
        if (auto step = seq.Advance(frame == 0 ? 0.0f : 0.016f)) begun.push_back({frame, step->intensity});
    }
    // Starts at 0, 40, 70 ms; ends at 120 ms. Frame n covers up to 16n ms.
    std::vector<std::pair<int, float>> expected = {{0, 1.0f}, {3, 0.0f}, {5, 0.6f}, {8, 0.0f}};
    EXPECT_EQ(begun, expected);
    EXPECT_FALSE(seq.IsPlaying());
}

TEST(VibrationSequencer, ALongFrameSkipsToTheStepThatIsCurrent) {
    VibrationSequencer seq;
    seq.Start({{10, 0.2f}, {10, 0.4f}, {100, 0.9f}});
    ASSERT_TRUE(seq.Advance(0).has_value());
    auto step = seq.Advance(0.05f);
    ASSERT_TRUE(step.has_value());
    EXPECT_FLOAT_EQ(step->intensity, 0.9f);
    EXPECT_TRUE(seq.IsPlaying());

    // Restarting mid-pattern begins the new pattern from its first step.
    seq.Start({{20, 0.5f}});
    step = seq.Advance(0.001f);
    ASSERT_TRUE(step.has_value());
    EXPECT_FLOAT_EQ(step->intensity, 0.5f);
}

} // namespace
