// Scene data names for the animation controller component.
#include "engine/anim/animator.h"
#include "engine/data/data_error.h"
#include "engine/data/registry.h"

namespace eng {

ENG_REGISTER_COMPONENT(Animator, 0) {
    // "controller" names an asset of kind "animator", or holds the controller
    // itself (animator_controller.h) for a scene that keeps it inline.
    FieldInfo c;
    c.name = "controller";
    c.kind = FieldKind::Asset;
    c.read = [](Component& comp, const Json& j, LoadContext& ctx) {
        auto& a = static_cast<Animator&>(comp);
        if (j.is_object()) {
            a.controller = {};
            a.controller.asset = ParseAnimatorController(j);
            return;
        }
        FieldTraits<AssetRef<AnimatorController>>::Read(j, a.controller, ctx);
    };
    c.write = [](const Component& comp, SaveContext& ctx) {
        return FieldTraits<AssetRef<AnimatorController>>::Write(static_cast<const Animator&>(comp).controller, ctx);
    };
    type.Custom(std::move(c)).Field("speed", &Animator::speed).Field("unscaledTime", &Animator::unscaledTime);
}

} // namespace eng
ENG_LINK_ANCHOR(Anim)
