// The move factor: the pointer's sideways pixels since the previous frame
// while held, sampled but not changed on the down frame, 0 after a release.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/time/frame_loop.h"
#include "game/runner/swerve_input_system.h"

namespace pip {
namespace {

struct Step {
    enum Kind { Down, Move, Up, Hold } kind;
    float x;
    float expected; // move factor after the frame
};

TEST(SwerveInput, MoveFactorFollowsThePointerFrameByFrame) {
    eng::World world;
    eng::ScriptedInputBackend input;
    auto& swerve = world.CreateObject("Runner")->AddComponent<SwerveInputSystem>();
    const std::vector<Step> steps = {
        {Step::Down, 100, 0},   // sampled only
        {Step::Move, 130, 30},
        {Step::Hold, 130, 0},   // held without motion
        {Step::Move, 127, -3},
        {Step::Move, 127.5f, 0.5f},
        {Step::Up, 127.5f, 0},
        {Step::Hold, 0, 0},     // released: stays 0
        {Step::Down, 400, 0},   // far from the last sample, yet no jump
        {Step::Move, 405, 5},
        {Step::Move, 405, 0},
        {Step::Move, 411, 6},
        {Step::Up, 411, 0},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        switch (s.kind) {
        case Step::Down: input.Down({s.x, 50}); break;
        case Step::Move: input.Move({s.x, 50}); break;
        case Step::Up: input.Up({s.x, 50}); break;
        case Step::Hold: break;
        }
        eng::RunFrame(world, 1.0f / 60.0f, &input);
        EXPECT_FLOAT_EQ(swerve.MoveFactorX(), s.expected) << "step " << i;
    }
}

} // namespace
} // namespace pip
