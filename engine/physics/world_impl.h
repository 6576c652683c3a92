#pragma once
// The physics world's insides: Bullet objects and the slot tables behind the
// ids. Internal to engine/physics.
#include <array>
#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/shape_cache.h"
#include "engine/physics/step_world.h"
#include "engine/physics/trigger_contacts.h"

namespace eng::physics_internal {

// Broadphase groups by role, not by layer. Layers only filter queries, which
// check them in their own callbacks, so all 32 layers stay available and
// queries keep a group bit of their own (Bullet's filtering is two-way: the
// query's group must be in the object's mask as well).
//
// Bullet's pair cache only serves the solver: static and kinematic solids never
// pair with each other, and triggers pair with nothing (their contacts are
// found by TriggerContacts), so a track of resting boxes and triggers gives the
// step no pairs to walk.
enum FilterGroup : int {
    kGroupFixed = 1 << 0,   // static and kinematic solids
    kGroupDynamic = 1 << 1,
    kGroupTrigger = 1 << 2,
    kGroupQuery = 1 << 3,
};

struct ColliderSlot {
    uint32_t generation = 1;
    bool alive = false;
    bool enabled = true;
    bool inWorld = false;
    ColliderDesc desc;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    ShapeKey shapeKey;
    btTransform centerOffset = btTransform::getIdentity(); // body frame in the object's frame
    btTransform collectedTransform = btTransform::getIdentity(); // dynamic: as seen by the last collection
    std::unique_ptr<btRigidBody> body;
    std::vector<uint32_t> joints; // joint slot indices
    // Kinematic triggers: steps since the pose last changed (up to 2), and
    // whether Bullet has been told to leave the body alone (see RestKinematicTriggers).
    uint8_t stillSteps = 0;
    bool resting = false;
    bool listedKinematicTrigger = false;
    // Dynamic: the step count when it was last woken here. Woken since the
    // last step, waking it again changes nothing (see WakeAround).
    uint64_t wokenAtStep = 0;
    // See PhysicsWorld::PoseStamp.
    uint64_t poseStamp = 0;
};

struct JointSlot {
    uint32_t generation = 1;
    bool alive = false;
    bool inWorld = false;
    uint32_t bodyA = 0; // collider slot indices; joints die with their bodies
    uint32_t bodyB = 0;
    std::unique_ptr<btTypedConstraint> constraint;
};

} // namespace eng::physics_internal

namespace eng {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Declaration order is construction order; Bullet's parts outlive the slots.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    physics_internal::StepWorld world{&dispatcher, &broadphase, &solver, &configuration};
    physics_internal::ShapeCache shapes;

    std::vector<physics_internal::ColliderSlot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<physics_internal::JointSlot> joints;
    std::vector<uint32_t> freeJoints;
    std::vector<uint32_t> dynamicSlots; // alive dynamic bodies, for the moved check
    // Dynamic bodies that fall asleep sooner than Bullet's one time for all.
    std::vector<uint32_t> quickSleepers;
    // Kinematic triggers awake, for the resting check; may hold slots that no longer
    // are one until the next check drops them.
    std::vector<uint32_t> kinematicTriggers;
    // Slots whose pose, shape or presence changed since the last contact
    // collection: only their contacts are computed again. The marks sit apart
    // from the slots so that walking hundreds of resting contacts stays in cache.
    std::vector<uint32_t> dirtySlots;
    std::vector<uint8_t> dirtyMarks; // by slot index
    physics_internal::TriggerContacts contacts;
    // By layer: a stamp taken when a solid collider on it last came, went,
    // moved or was switched on or off (see SolidsStamp).
    std::array<uint64_t, kLayerCount> solidStamps{};

    uint64_t steps = 1; // Bullet steps taken, plus one
    uint64_t allWokenAtStep = 0; // steps when every dynamic body was last seen woken
    struct WakeBox {
        btVector3 lo, hi;
    };
    std::vector<WakeBox> owedWakes;
    static constexpr size_t kMostOwedWakes = 16384;

    // Requests made while Bullet is stepping wait for the step to end.
    bool stepping = false;
    struct Deferred {
        ColliderId id;
        bool remove = false; // else: disable
    };
    std::vector<Deferred> deferred;

    physics_internal::ColliderSlot* Find(ColliderId id);
    const physics_internal::ColliderSlot* Find(ColliderId id) const;
    physics_internal::ColliderSlot* FindDynamic(ColliderId id);
    ColliderId IdOf(uint32_t index) const { return {index, slots[index].generation}; }
    const physics_internal::ColliderSlot& SlotOf(const btCollisionObject* object) const {
        return slots[static_cast<uint32_t>(object->getUserIndex())];
    }

    void MarkDirty(uint32_t index);
    // Call for every change of a collider that a sphere check could notice.
    void TouchSolids(const physics_internal::ColliderSlot& slot);
    bool IsDirty(uint32_t index) const { return dirtyMarks[index] != 0; }
    void MarkMovedBodies(); // also refreshes their bounds, which Bullet left as they were before the move
    void ListKinematicTrigger(uint32_t index);
    // Before a step: kinematic triggers that stood still for two steps sleep.
    void RestKinematicTriggers();
    // After a step that ran: the awake ones count it.
    void CountStillSteps();
    void Unrest(physics_internal::ColliderSlot& slot);
    // After a step that ran: quick sleepers slow for long enough are ready
    // to sleep, as Bullet marks the others after its own time.
    void HurrySleepers();
    void ClearDirty();

    void Insert(physics_internal::ColliderSlot& slot);
    void Extract(physics_internal::ColliderSlot& slot);
    void WakeAround(const physics_internal::ColliderSlot& slot);
    // Waking a body is idempotent until the next step: a body woken (or put
    // in) since then is left as it is. When every dynamic body is such a one,
    // a wake has nothing to reach and asks the broadphase nothing.
    bool AnyBodyToWake();
    void WakeIn(const btVector3& lo, const btVector3& hi);
    // Wakes owed by colliders taken out since the last step, run just before
    // anything reads or moves what they would reach (the step, and the bounds
    // refreshed after it). A scene going at once owes thousands, and by then
    // the bodies they would wake are mostly gone with it.
    void SettleWakes();
    void Reshape(physics_internal::ColliderSlot& slot); // after a scale change
    void ApplyMass(physics_internal::ColliderSlot& slot);
    btTransform BodyTransform(const physics_internal::ColliderSlot& slot) const;

    void RemoveNow(ColliderId id);
    void DisableNow(ColliderId id);
    void AttachJoints(physics_internal::ColliderSlot& slot);
    void DetachJoints(physics_internal::ColliderSlot& slot);
    JointId AddJoint(std::unique_ptr<btTypedConstraint> constraint, ColliderId a, ColliderId b);
    void DestroyJoint(uint32_t jointIndex);
};

} // namespace eng
