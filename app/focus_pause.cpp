#include "app/focus_pause.h"

#include "engine/core/world.h"

namespace pip {

void FocusPause::AfterFrame(eng::World& world) {
    eng::Time& t = world.time;
    // Lost and regained within one frame leaves the game running.
    if (world.input.focusLost && !world.input.focusGained && !paused_) {
        paused_ = true;
        resumeScale_ = t.timeScale;
        t.timeScale = 0.0f;
    } else if (world.input.focusGained && paused_) {
        paused_ = false;
        t.timeScale = resumeScale_;
    }
}

} // namespace pip
