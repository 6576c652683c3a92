#include "game/ambient/ray_rotate_animation.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"

namespace pip {

void RayRotateAnimation::Update() {
    // The interface element's rectangle takes its rotation from the object's
    // transform, so turning the transform turns the element.
    glm::vec3 euler = transform().localEulerAngles();
    euler.z += world().time.deltaTime * 360.0f * rotSpeed;
    transform().SetLocalEulerAngles(euler);
}

ENG_REGISTER_COMPONENT(RayRotateAnimation, 0) {
    type.Field("rot", &RayRotateAnimation::rot).Field("rotSpeed", &RayRotateAnimation::rotSpeed);
}

} // namespace pip
