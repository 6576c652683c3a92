#include "game/ambient/fire_ice_vfx.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/template.h"
#include "engine/tween/tween_ops.h"
#include "game/ambient/motion_path.h"
#include "game/ambient/world_look_only.h"

namespace pip {

void FireIceVFX::Start() {
    if (!fireVfxTemplate) return;
    eng::Object* effect = eng::Instantiate(world(), fireVfxTemplate);
    if (!effect) return;
    instance_ = effect;

    const MotionPath* path = object().GetComponent<MotionPath>();
    if (!path || path->wayPoints.empty()) return;
    // The tween starts each pass from where the effect stood when it began,
    // which is the template's own placement: the path's beginning.
    // The spark only shows which lane burns and which freezes: look-only, it
    // rests wherever nothing is drawn (all of a headless run), and as a cue
    // a player's look at the screen still sees it where a frame would show it.
    motion_ = eng::TweenPath(*effect, path->WorldPoints(), kPassSeconds, path->pathType)
                  .SetLoops(-1, eng::LoopType::Restart)
                  .SetCosmetic(WorldLookOnly(*effect))
                  .SetCue();
}

ENG_REGISTER_COMPONENT(FireIceVFX, 0) {
    type.Field("fireVfxTemplate", &FireIceVFX::fireVfxTemplate);
}

} // namespace pip
