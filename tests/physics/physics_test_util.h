/*
 * Box and sphere builders start from a default ColliderDesc and set its shape, and the wrappers
 * take one by value, change a field or two and return it, so calls nest: Dynamic(SphereDesc(0.5f),
 * 2.0f) is a moving sphere of mass 2.
 */
#pragma once
// Small builders shared by the physics tests.
#include <glm/vec3.hpp>

#include "engine/physics/physics_world.h"

namespace eng::test {

inline ColliderDesc BoxDesc(glm::vec3 size, int layer = 0, uint64_t userData = 0) {
    ColliderDesc d;
    d.shape = ColliderShape::Box;
    d.size = size;
    d.layer = layer;
    d.userData = userData;
    return d;
}

inline ColliderDesc SphereDesc(float radius, int layer = 0, uint64_t userData = 0) {
    ColliderDesc d;
    d.shape = ColliderShape::Sphere;
    d.radius = radius;
    d.layer = layer;
    d.userData = userData;
    return d;
}

inline ColliderDesc Trigger(ColliderDesc d) {
    d.isTrigger = true;
    return d;
}

inline ColliderDesc Kinematic(ColliderDesc d) {
    d.bodyType = BodyType::Kinematic;
    return d;
}

inline ColliderDesc Dynamic(ColliderDesc d, float mass = 1.0f) {
    d.bodyType = BodyType::Dynamic;
    d.mass = mass;
    return d;
}

// Also sets the rotation to identity and the scale to 1, so a turned or scaled collider loses
// both.
inline void MoveTo(PhysicsWorld& world, ColliderId id, glm::vec3 position) {
    world.SetPose(id, position, glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
}

} // namespace eng::test
