#pragma once
// Scene queries against the enabled colliders of a world's PhysicsSystem.
// Both bring the physics world up to the scene first, so they see an object
// moved, switched on or off just before. Without a PhysicsSystem they find
// nothing.
#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/physics/layers.h"

namespace eng {

class Collider;
class World;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // unit, facing the ray
    float distance = 0.0f;  // from the origin along the unit direction
    // Valid until the end of the frame at least (destruction is deferred).
    Collider* collider = nullptr;
};

struct Physics {
    // Whether a sphere overlaps an enabled solid collider on a layer in mask;
    // triggers never count, merely touching does not either.
    static bool CheckSphere(World& world, glm::vec3 position, float radius, LayerMask mask);
    // CheckSphere's answers, with boxes tested in closed form (see
    // PhysicsWorld::CheckSphereQuick): for callers that ask many times a frame.
    static bool CheckSphereQuick(World& world, glm::vec3 position, float radius, LayerMask mask);
    // Unchanged between two reads: no solid collider on a layer in mask came,
    // went, moved or was switched on or off, so CheckSphere answers as before
    // at every point. 0 without a PhysicsSystem.
    static uint64_t SolidsStamp(World& world, LayerMask mask);
    // The nearest hit along the ray within maxDistance (INFINITY: no limit),
    // on a layer in mask; triggers count unless includeTriggers is false.
    static bool Raycast(World& world, glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                        RaycastHit* hit = nullptr, bool includeTriggers = true);
};

} // namespace eng
