/*
 * Forwards velocity and force calls to the physics world while the body belongs to a
 * PhysicsSystem, which a non-null system_ marks. Otherwise velocities are kept as start values and
 * forces are dropped. Enabling joins the system; disabling or destruction leaves it.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

namespace eng {

Rigidbody::~Rigidbody() {
    if (system_) system_->Leave(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsSystem* physics = PhysicsSystem::Find(world())) physics->Join(*this);
}

void Rigidbody::OnDisable() {
    if (system_) system_->Leave(*this);
}

glm::vec3 Rigidbody::velocity() const {
    if (system_)
        if (auto v = system_->physicsWorld().GetVelocity(bodyId_)) return v->linear;
    return startVelocity_;
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (system_)
        if (auto v = system_->physicsWorld().GetVelocity(bodyId_)) return v->angular;
    return startAngularVelocity_;
}

void Rigidbody::SetVelocity(glm::vec3 v) {
    startVelocity_ = v;
    // The world sets both velocities at once, so the current spin is read back and passed along
    // unchanged.
    if (system_) system_->physicsWorld().SetVelocity(bodyId_, v, angularVelocity());
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
    startAngularVelocity_ = w;
    if (system_) system_->physicsWorld().SetVelocity(bodyId_, velocity(), w);
}

void Rigidbody::AddForce(glm::vec3 force) {
    if (system_) system_->physicsWorld().AddForce(bodyId_, force);
}

} // namespace eng
