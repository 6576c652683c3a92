#pragma once
// Turns an interface element about the axis facing the viewer at `rotSpeed`
// turns per second of scaled time.
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace pip {

class RayRotateAnimation : public eng::Behaviour {
public:
    glm::vec3 rot{0.0f}; // kept for the scene; nothing reads it
    float rotSpeed = 0.0f;

    void Update() override;
};

} // namespace pip
