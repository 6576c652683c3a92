#pragma once
// The physics world: colliders, rigid bodies, joints, trigger contacts and
// queries, in plain terms (positions, rotations, ids). Bullet stays behind this
// header; nothing here knows scene objects.
//
// Order the caller keeps once per physics step:
//   1. push the poses that changed (SetPose), velocities, forces;
//   2. events = Step(fixedDt);
//   3. deliver the events from that vector (it is the caller's copy; handlers
//      may add, remove or disable colliders while it is being walked).
//
// Every call that takes an id ignores a null or stale id (reads answer empty).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/collider_desc.h"
#include "engine/physics/contact_event.h"
#include "engine/physics/joint_desc.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_ids.h"
#include "engine/physics/raycast_hit.h"

namespace eng {

struct BodyPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyVelocity {
    glm::vec3 linear{0.0f};
    glm::vec3 angular{0.0f}; // radians per second, world axes
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(glm::vec3 gravity);
    glm::vec3 Gravity() const;

    // The collider starts enabled at the given pose. Scale is lossy (per axis,
    // sign ignored): a sphere takes the largest axis, a capsule's radius the
    // larger of X and Z.
    ColliderId Add(const ColliderDesc& desc, glm::vec3 position,
                   glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                   glm::vec3 scale = glm::vec3(1.0f));
    // Also removes the joints attached to it. Bodies resting on it wake up; its
    // live contacts end at the next step (End events there, with the old id).
    void Remove(ColliderId id);
    bool Contains(ColliderId id) const;

    // For a dynamic body this is a teleport (velocity kept). A kinematic body
    // moves there during the next step. Unchanged scale costs no shape work;
    // shapes of equal size are shared.
    void SetPose(ColliderId id, glm::vec3 position, glm::quat rotation, glm::vec3 scale);
    // A disabled collider takes part in nothing: no collisions, no queries, no
    // contacts. Its live contacts end at the next step (End events there), and
    // bodies resting on it wake up. Turning it off and on again between two
    // steps is no change at all.
    void SetEnabled(ColliderId id, bool enabled);
    bool IsEnabled(ColliderId id) const;
    void SetLayer(ColliderId id, int layer);
    // See ColliderDesc::listening. A collider that starts listening has its
    // contacts found afresh at the next step (a touch going on begins then).
    void SetListening(ColliderId id, bool listening);
    // Static <-> kinematic in place: same id, its live contacts carry on (a
    // contact with a static partner begins once the collider is kinematic).
    // Dynamic bodies keep their type; ask for it with Remove and Add.
    void SetBodyType(ColliderId id, BodyType type);
    BodyType GetBodyType(ColliderId id) const; // Static for a stale id
    // Dynamic only: off = the world's gravity no longer pulls it.
    void SetUseGravity(ColliderId id, bool useGravity);

    // The object's pose (the collider's center offset taken back out).
    std::optional<BodyPose> GetPose(ColliderId id) const;
    // Moves on whenever the pose GetPose gives may have changed (a step that
    // moved the body, a move or reshape from outside): the same stamp twice,
    // the same pose. 0 for a stale id. Stamps are never handed out twice.
    uint64_t PoseStamp(ColliderId id) const;
    std::optional<BodyVelocity> GetVelocity(ColliderId id) const;
    // Dynamic bodies only; both wake the body.
    void SetVelocity(ColliderId id, glm::vec3 linear, glm::vec3 angular = glm::vec3(0.0f));
    // World-space force through the center of mass, applied during the next step only.
    void AddForce(ColliderId id, glm::vec3 force);

    // Both bodies must be dynamic and distinct; otherwise the id is null. The
    // two bodies no longer collide with each other while the joint exists.
    JointId AddHinge(const HingeJointDesc& desc);
    JointId AddConeTwist(const ConeTwistJointDesc& desc);
    void RemoveJoint(JointId id);
    bool Contains(JointId id) const;

    // Exactly one simulation step of fixedDt (nothing happens for fixedDt <= 0
    // but contact collection), then the trigger contacts of the new state:
    // one event per pair (a trigger and any other collider, except where both
    // are static), sorted by (a, b). Removing or disabling while Bullet steps is
    // held back and applied when the step ends, before the contacts are taken.
    std::vector<ContactEvent> Step(float fixedDt);

    // Whether a sphere overlaps any enabled solid collider on a layer in mask;
    // triggers never count, and merely touching (no overlap) does not either.
    bool CheckSphere(glm::vec3 center, float radius, LayerMask mask) const;
    // The same answers for many times less work: a box is tested in closed
    // form unless the sphere all but touches it; other shapes, and those
    // boxes, go through CheckSphere's own test.
    bool CheckSphereQuick(glm::vec3 center, float radius, LayerMask mask) const;
    // Moves on whenever a solid collider on a layer in mask is added, removed,
    // moved (by a pose or by the step), resized, switched on or off, or taken to
    // or from such a layer. While it stands still every CheckSphere against
    // those layers answers as before: a caller may keep its answers. Stamps
    // of different worlds never match.
    uint64_t SolidsStamp(LayerMask mask) const;
    // Nearest hit along the ray; maxDistance may be infinity. The direction
    // need not be unit length; a zero direction hits nothing.
    std::optional<RayHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      LayerMask mask, bool includeTriggers = true) const;
    // Every hit, nearest first (ties broken by collider id).
    std::vector<RayHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                       LayerMask mask, bool includeTriggers = true) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
