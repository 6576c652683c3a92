#pragma once
// A rigid body: the colliders on its object become one moving body.
//
// Dynamic (isKinematic false): moved by the simulation under gravity; after
// each physics step its pose is written back to the object's transform.
// Moving the transform from code teleports it (velocity kept).
// Kinematic: follows its transform, pushing dynamic bodies it runs into.
//
// One collider per body, as a simplification: a dynamic body is the first
// enabled solid collider of its object (the first trigger if all are
// triggers). Further triggers on the object ride along with the transform
// (pushed at the next step, so one step behind the body); further solid
// colliders are left out (logged when they join).
//
// isKinematic, mass, drag, angularDrag and the sleep settings changed at run time rebuild the
// body at the next physics step (its contacts end and begin again, its joints
// start anew from the pose of that moment); useGravity changes in place.
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_ids.h"

namespace eng {

class PhysicsSystem;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    bool isKinematic = false;
    float mass = 1.0f;
    bool useGravity = true;
    float drag = 0.0f;         // fraction of the velocity lost per second, 0..1
    float angularDrag = 0.05f; // the same for the spin
    // Slower than both for sleepSeconds, the body falls asleep (see
    // ColliderDesc). Light cosmetic bits settle in a fraction of the 2 s a
    // heavy body is given, and stop costing a step then.
    float sleepSpeed = 0.8f;
    float sleepSpin = 1.0f;
    float sleepSeconds = 2.0f;
    bool continuous = true; // see ColliderDesc
    bool hitsMovingBodies = true; // see ColliderDesc

    // World units per second. Set before the body exists (an inactive
    // ragdoll), the velocity is what it starts with.
    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 angularVelocity() const; // radians per second, world axes
    void SetAngularVelocity(glm::vec3 angularVelocity);
    // A world-space force through the center of mass for the next physics
    // step; nothing while the body is not in the physics world.
    void AddForce(glm::vec3 force);

    // The dynamic body's collider in the physics world; null otherwise.
    ColliderId physicsId() const { return bodyId_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    struct Settings {
        bool isKinematic = false;
        float mass = 1.0f;
        float drag = 0.0f;
        float angularDrag = 0.0f;
        float sleepSpeed = 0.0f;
        float sleepSpin = 0.0f;
        float sleepSeconds = 0.0f;
        bool continuous = true;
        bool hitsMovingBodies = true;
        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings() const {
        return {isKinematic, mass, drag, angularDrag, sleepSpeed, sleepSpin, sleepSeconds, continuous,
                hitsMovingBodies};
    }

    PhysicsSystem* system_ = nullptr;
    ColliderId bodyId_;
    Settings built_;        // what the body was made with
    bool builtGravity_ = true;
    glm::vec3 startVelocity_{0.0f};
    glm::vec3 startAngularVelocity_{0.0f};
};

} // namespace eng
