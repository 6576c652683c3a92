#pragma once
// Colliders as components. A collider takes part in physics while it is
// enabled on an object active in the hierarchy: it joins the world's
// PhysicsSystem in OnEnable, is switched off there in OnDisable and leaves in
// OnDestroy (so a disabled, deactivated or destroyed collider is in no contact
// and no query, and its contacts end at the next physics step; off and on
// again between two steps changes nothing). It sits on its object's layer and
// follows its object's world transform; the object's lossy scale scales it.
//
// The shape fields (center, size, radius, height, isTrigger, friction,
// bounciness) are read when the collider joins; to change them at run time,
// switch it off and on again.
//
// Without a Rigidbody a collider is static, until its object first moves: from
// then on it is kinematic (it moves with its transform and meets the static
// colliders it passes). Two static colliders are never in contact.
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/physics/collider_desc.h"
#include "engine/physics/physics_ids.h"

namespace eng {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    glm::vec3 center{0.0f}; // in the object's space
    float friction = 0.6f;
    float bounciness = 0.0f;

    // What the physics world is given, unscaled, before layer and body type.
    ColliderDesc Describe() const;
    // Null while the collider is not in the physics world.
    ColliderId physicsId() const { return id_; }
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual void DescribeShape(ColliderDesc& desc) const = 0;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    uint32_t entry_ = 0;
    ColliderId id_;
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f}; // full size

protected:
    void DescribeShape(ColliderDesc& desc) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f; // scaled by the largest axis of the lossy scale

protected:
    void DescribeShape(ColliderDesc& desc) const override;
};

// Along the object's local Y; height is the full height, caps included.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f; // scaled by the larger of X and Z
    float height = 2.0f;

protected:
    void DescribeShape(ColliderDesc& desc) const override;
};

} // namespace eng
