#pragma once
// Makes one effect from `fireVfxTemplate` on its first frame and sends it
// along the MotionPath on this object, 0.5 s a pass, forever, each pass from
// the path's beginning. The effect is not parented here: it keeps its own
// placement and outlives nothing but the scene. Its motion is look-only while
// the effect carries no collider (game/ambient/world_look_only.h).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/data_types.h"
#include "engine/tween/tween.h"

namespace eng {
class Object;
}

namespace pip {

class FireIceVFX : public eng::Behaviour {
public:
    static constexpr float kPassSeconds = 0.5f;

    eng::TemplateRef fireVfxTemplate;

    void Start() override;

    // The effect made on the first frame, if any.
    eng::Handle<eng::Object> instance() const { return instance_; }

private:
    eng::Handle<eng::Object> instance_;
    eng::TweenHandle motion_;
};

} // namespace pip
