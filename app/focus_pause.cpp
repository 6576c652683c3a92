#include "app/focus_pause.h"

#include "engine/core/world.h"

namespace pip {

void FocusPause::AfterFrame(eng::World& world) {
    // Lost and regained within one frame leaves the game running.
    if (world.input.focusLost && !world.input.focusGained) Set(world, true);
    else if (world.input.focusGained) Set(world, false);
}

void FocusPause::Set(eng::World& world, bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    eng::Time& t = world.time;
    if (paused) {
        resumeScale_ = t.timeScale;
        t.timeScale = 0.0f;
    } else {
        t.timeScale = resumeScale_;
    }
}

} // namespace pip
