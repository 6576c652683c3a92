/*
 * Starts an endless, constant-speed spin on the object, marked cosmetic only when WorldLookOnly
 * finds no collider on or under it and no interface rectangle on the object itself.
 */
#include "game/ambient/rotate_collectables.h"

#include "engine/data/registry.h"
#include "game/ambient/world_look_only.h"
#include "engine/tween/tween_ops.h"

namespace pip {

void RotateCollectables::Start() {
    d = eng::TweenLocalRotate(object(), rotateDirection, kTurnSeconds, eng::RotateMode::LocalAxisAdd)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, eng::LoopType::Restart)
            .SetCosmetic(WorldLookOnly(object()));
}

ENG_REGISTER_COMPONENT(RotateCollectables, 0) {
    type.Field("rotateDirection", &RotateCollectables::rotateDirection);
}

} // namespace pip
