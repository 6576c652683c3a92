#include "engine/physics/collider.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace eng {

Collider::~Collider() {
    // Colliders normally leave in OnDestroy; one that never awoke (joined by a
    // system made while its scene was being built) is only freed.
    if (system_) system_->Leave(*this, /*freed=*/true);
}

ColliderDesc Collider::Describe() const {
    ColliderDesc desc;
    desc.center = center;
    desc.isTrigger = isTrigger;
    desc.friction = friction;
    desc.restitution = bounciness;
    DescribeShape(desc);
    return desc;
}

Rigidbody* Collider::attachedRigidbody() const { return object().GetComponent<Rigidbody>(); }

void Collider::OnEnable() {
    if (PhysicsSystem* physics = PhysicsSystem::Find(world())) physics->Join(*this);
}

void Collider::OnDisable() {
    if (system_) system_->Suspend(*this);
}

void Collider::OnDestroy() {
    if (system_) system_->Leave(*this);
}

void BoxCollider::DescribeShape(ColliderDesc& desc) const {
    desc.shape = ColliderShape::Box;
    desc.size = size;
}

void SphereCollider::DescribeShape(ColliderDesc& desc) const {
    desc.shape = ColliderShape::Sphere;
    desc.radius = radius;
}

void CapsuleCollider::DescribeShape(ColliderDesc& desc) const {
    desc.shape = ColliderShape::Capsule;
    desc.radius = radius;
    desc.height = height;
}

} // namespace eng
