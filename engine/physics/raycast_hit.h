#pragma once
#include <glm/vec3.hpp>
#include <cstdint>

#include "engine/physics/physics_ids.h"

namespace eng {

// A hit as the physics world sees it; scene code gets eng::RaycastHit (physics.h).
struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit, facing the ray
    float distance = 0.0f;   // from the ray's origin along its unit direction
    ColliderId collider;
    uint64_t userData = 0;
};

} // namespace eng
