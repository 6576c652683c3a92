#pragma once
// Spins a collectable by `rotateDirection` (degrees about its own axes) every
// 2 s, forever. Each repetition starts again from the rotation the object had
// when the spin began, so only a whole turn loops without a visible jump.
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace pip {

class RotateCollectables : public eng::Behaviour {
public:
    static constexpr float kTurnSeconds = 2.0f;

    eng::TweenHandle d; // the spin; kept, not used further
    glm::vec3 rotateDirection{0.0f, 30.0f, 0.0f};

    void Start() override;
};

} // namespace pip
