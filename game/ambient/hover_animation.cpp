#include "game/ambient/hover_animation.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"

namespace pip {

void HoverAnimation::Update() {
    _Time += world().time.deltaTime;
    // A zero divisor has no sway to give (the sine of an infinity is NaN, and
    // a NaN rotation would poison every child's placement): leave the object
    // as it stands.
    if (_Period == 0.0f) return;
    const float yaw = std::sin(_Time / _Period) * _Angle;
    transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
}

ENG_REGISTER_COMPONENT(HoverAnimation, 0) {
    type.Field("_Angle", &HoverAnimation::_Angle).Field("_Period", &HoverAnimation::_Period);
}

} // namespace pip
