#include "game/ambient/hover_animation.h"

#include <cmath>
#include <memory>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/ambient/world_look_only.h"

namespace pip {

namespace {

// Never ends of itself; goes with its object, or when the sway is destroyed.
class SwayTween final : public eng::Tween {
public:
    explicit SwayTween(eng::Handle<HoverAnimation> sway) : sway_(sway) {}

protected:
    void Begin() override {}
    void Apply(float) override {
        if (HoverAnimation* s = sway_.Get(); s && s->isActiveAndEnabled()) s->Apply();
    }

private:
    eng::Handle<HoverAnimation> sway_;
};

} // namespace

void HoverAnimation::Start() {
    cosmeticSway_ = WorldLookOnly(object());
    if (!cosmeticSway_) return;
    auto tween = std::make_unique<SwayTween>(eng::Handle<HoverAnimation>(this));
    tween->duration = 1.0f;
    tween->ease = eng::Ease::Linear;
    tween->loops = -1;
    cosmetic_ = world().tweens.Add(std::move(tween)).SetTarget(object()).SetCosmetic();
}

void HoverAnimation::Update() {
    _Time += world().time.deltaTime;
    if (!cosmeticSway_) Apply();
}

void HoverAnimation::OnDestroy() { cosmetic_.Kill(); }

void HoverAnimation::Apply() {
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
