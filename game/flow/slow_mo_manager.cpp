#include "game/flow/slow_mo_manager.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/registry.h"

namespace pip {

void SlowMoManager::DoSlowMotionEffect() {
    eng::Time& t = world().time;
    t.timeScale = timeScale;
    t.fixedDeltaTime = kNormalFixedStep * t.timeScale;
    recovering_ = true;
    lastScale_ = t.timeScale;
}

void SlowMoManager::Update() {
    if (!recovering_) return;
    eng::Time& t = world().time;
    if (t.timeScale <= 0.0f && lastScale_ > 0.0f) return;
    if (effectTime > 0.0f) t.timeScale += t.unscaledDeltaTime / effectTime;
    else t.timeScale = 1.0f;
    t.timeScale = std::clamp(t.timeScale, 0.0f, 1.0f);
    lastScale_ = t.timeScale;
    // Physics keeps the same number of steps per real second while time is
    // slowed, and is back at the normal step exactly when time is.
    if (t.timeScale >= 1.0f) {
        t.fixedDeltaTime = kNormalFixedStep;
        recovering_ = false;
    } else if (t.timeScale > 0.0f) {
        t.fixedDeltaTime = kNormalFixedStep * t.timeScale;
    }
}

ENG_REGISTER_COMPONENT(SlowMoManager, 0) {
    type.Field("timeScale", &SlowMoManager::timeScale)
        .Field("effectTime", &SlowMoManager::effectTime)
        .Operation("DoSlowMotionEffect", &SlowMoManager::DoSlowMotionEffect);
}

} // namespace pip
