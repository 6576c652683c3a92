// The move factor: the pointer's sideways movement since the previous frame
// while held, in the interface's reference pixels, sampled but not changed
// on the down frame, 0 after a release.
#include <gtest/gtest.h>

#include <optional>
#include <string>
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
    input.SetScreenSize({1080, 1920}); // window pixels are reference pixels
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

// The same finger movement, as a share of the screen's width, gives the same
// move factor whatever the window: 540 wide used to give half of it, so the
// runner could not even reach its right bound from the middle of the screen.
TEST(SwerveInput, TheSameShareOfTheScreenMovesTheSameOnEveryWindowSize) {
    for (const glm::ivec2 window : {glm::ivec2(540, 960), glm::ivec2(1080, 1920), glm::ivec2(720, 1600)}) {
        SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
        eng::World world;
        eng::ScriptedInputBackend input;
        input.SetScreenSize(window);
        auto& swerve = world.CreateObject("Runner")->AddComponent<SwerveInputSystem>();
        const float w = static_cast<float>(window.x);
        input.Down({w * 0.5f, 50});
        eng::RunFrame(world, 1.0f / 60.0f, &input);
        input.Move({w * 0.6f, 50}); // a tenth of the screen to the right
        eng::RunFrame(world, 1.0f / 60.0f, &input);
        EXPECT_NEAR(swerve.MoveFactorX(), 108.0f, 1e-3f);
        input.Move({w * 0.35f, 50}); // a quarter back to the left
        eng::RunFrame(world, 1.0f / 60.0f, &input);
        EXPECT_NEAR(swerve.MoveFactorX(), -270.0f, 1e-3f);
    }
}

} // namespace
} // namespace pip
