#include "game/level/rotate_on_touch.h"

#include "engine/core/object.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween_ops.h"

namespace pip {

float RotateOnTouch::FallDuration() const {
    return duration + duration * static_cast<float>(id) * -kSpeedUpPerId;
}

void RotateOnTouch::OnTriggerEnter(eng::Collider& other) {
    if (!other.object().CompareTag("FollowerDomino")) return;
    eng::Object* piece = object().parent();
    if (!piece) return;
    // From an id of 8 up the formula gives zero or less: the tween engine
    // completes such a tween at once, so the piece simply drops.
    eng::TweenLocalRotate(*piece, glm::vec3(90.0f, 0.0f, 0.0f), FallDuration(), eng::RotateMode::LocalAxisAdd)
        .SetEase(eng::Ease::InOutSine);
}

ENG_REGISTER_COMPONENT(RotateOnTouch, 0) {
    type.Field("duration", &RotateOnTouch::duration).Field("id", &RotateOnTouch::id);
}

} // namespace pip
