// The pause while the game is in the background holds, over a slow motion
// under way and over the settings pause, and comes back the same in a replay.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/focus_pause.h"
#include "app/input_log.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/time/frame_loop.h"
#include "game/flow/slow_mo_manager.h"

namespace pip {
namespace {

// Runs a world frame by frame with focus edges fed in through an input backend, and checks that
// FocusPause stops the clock and later gives back the time scale it found. PausedWorld fixes the
// order: the frame runs first, then AfterFrame looks at it. The first test makes the edges by hand
// over three states of the clock; the second writes them to an input log and plays the file back.
constexpr float kFrame = 1.0f / 60.0f;

// Frames of a window going to the background and back, with the focus edges
// where a window system would report them.
struct Background : eng::InputBackend {
    // Set by a test for the coming frame only. BeginFrame hands them over and clears them, so each
    // request gives an edge one frame long.
    bool loseNext = false, gainNext = false;
    void BeginFrame(eng::InputState& s) override {
        s.focusLost = loseNext;
        s.focusGained = gainNext;
        loseNext = gainNext = false;
    }
};

struct PausedWorld {
    eng::World world;
    Background input;
    FocusPause pause;
    // AfterFrame must follow every frame, since it would otherwise miss an edge that lasts a
    // single frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            eng::RunFrame(world, kFrame, &input);
            pause.AfterFrame(world);
        }
    }
};

TEST(FocusPause, TheBackgroundPausesPlayUntilFocusReturnsWhateverElseHeldTheClock) {
    struct Case {
        const char* name;
        bool slowMotion;     // the fall's slow motion is climbing back
        float settingsPause; // -1: no settings panel; 0: it is open
    };
    for (const Case c : {Case{"in plain play", false, -1.0f}, Case{"during slow motion", true, -1.0f},
                         Case{"behind the settings panel", false, 0.0f}}) {
        SCOPED_TRACE(c.name);
        PausedWorld p;
        SlowMoManager& slowMo = p.world.CreateObject("SlowMo")->AddComponent<SlowMoManager>();
        p.Frames(1);
        if (c.slowMotion) slowMo.DoSlowMotionEffect();
        if (c.settingsPause >= 0.0f) p.world.time.timeScale = c.settingsPause;
        p.Frames(30);
        const float before = p.world.time.timeScale;

        p.input.loseNext = true;
        p.Frames(1);
        EXPECT_TRUE(p.pause.paused());
        // Read after the frame that lost the focus, because that frame still plays before
        // AfterFrame pauses.
        const double clock = p.world.time.time;
        p.Frames(600); // ten seconds away
        EXPECT_EQ(p.world.time.timeScale, 0.0f);
        EXPECT_EQ(p.world.time.time, clock) << "the runner goes nowhere while the window is away";

        p.input.gainNext = true;
        p.Frames(1);
        EXPECT_FALSE(p.pause.paused());
        // A slow motion may be one frame further up its climb, by kFrame / effectTime, and no
        // more: the 600 frames away must not count.
        EXPECT_NEAR(p.world.time.timeScale, before + (c.slowMotion ? kFrame / slowMo.effectTime : 0.0f), 1e-4f);
        // Three seconds, long enough for the slow motion to climb back to 1.
        p.Frames(180);
        EXPECT_EQ(p.world.time.timeScale, c.settingsPause >= 0.0f ? 0.0f : 1.0f)
            << "the settings pause still holds; anything else runs at full speed";
    }
}

TEST(FocusPause, ReplaysMeetTheFocusChangesOfTheRecordingAgain) {
    InputLog log;
    // A press goes down in frame 1, is held through frame 2 and comes up in frame 3, so the focus
    // edges in frames 2 and 4 travel among pointer edges.
    for (int i = 0; i < 5; ++i) {
        FrameInput f;
        f.dt = kFrame;
        f.pointer = {10.0f * i, 20.0f};
        f.down = i == 1;
        f.held = i >= 1 && i < 3;
        f.up = i == 3;
        log.frames.push_back(f);
    }
    log.frames[2].focusLost = true;
    log.frames[4].focusGained = true;
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("pipdash_focus_" + std::to_string(::getpid()) + ".log")).string();
    std::string error;
    ASSERT_TRUE(WriteInputLog(path, log, error)) << error;
    const std::optional<InputLog> read = ReadInputLog(path, error);
    // Removed before the read is checked, so a failed read leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->frames.size(), log.frames.size());

    ReplayInputBackend replay(*read);
    eng::World world;
    FocusPause pause;
    std::vector<bool> paused;
    while (!replay.Finished()) {
        eng::RunFrame(world, replay.NextFrameTime(), &replay);
        pause.AfterFrame(world);
        paused.push_back(pause.paused());
        // The result was just pushed, so size() - 1 is the index of the frame that ran.
        const FrameInput& f = log.frames[paused.size() - 1];
        EXPECT_EQ(world.input.pointerDown, f.down);
        EXPECT_EQ(world.input.pointerUp, f.up);
    }
    // Paused after the frame with the loss (2), still after 3, and free again after the gain in 4.
    EXPECT_EQ(paused, (std::vector<bool>{false, false, true, true, false}));
}

} // namespace
} // namespace pip
