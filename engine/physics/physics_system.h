#pragma once
// The physics of a world's scene objects: colliders, rigid bodies and joints
// (components) mirrored into one PhysicsWorld, stepped once per fixed step of
// the loop, with trigger contacts handed to behaviours.
//
// Each physics step, in this order:
//   1. Sync: colliders, bodies and joints that joined since the last step go
//      in; transforms whose change stamp moved since they were last pushed go
//      to Bullet, in collider order. Colliders' transforms are watched
//      (transform.h): only those listed as changed are looked at, so a
//      resting track costs nothing. When anything waits to join, a collider
//      comes back on, or a layer changed anywhere, every collider is walked
//      instead (and layers re-read).
//   2. Exactly one Bullet step of the loop's fixed step.
//   3. Dynamic bodies write their poses back to their transforms, parents
//      before children.
//   4. Trigger contacts, pair by pair in collider-id order, to the behaviours
//      of both objects (first the lower id's side): OnTriggerEnter/Stay/Exit
//      with the other collider. Only behaviours of the collider's own object,
//      while that object is active; disabled behaviours get them too. A
//      handler may disable, deactivate or destroy anything: the step's events
//      are a copy, and each side is looked up again by handle before each
//      call. A collider switched off gets its End at the next step (its
//      object's behaviours only while that object is active); a destroyed
//      collider gets nothing and its partners get no End for it, since there
//      is no collider left to hand them.
// Queries (physics.h) run step 1 first, so they see objects moved just before.
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/physics/contact_event.h"
#include "engine/physics/physics_world.h"

namespace eng {

class Collider;
class Joint;
class Rigidbody;

class PhysicsSystem : public Subsystem {
public:
    // Joins the world's subsystems and services, takes in the colliders,
    // bodies and joints already enabled, and leaves when destroyed. Made by
    // the world (World::AddSystem, Install) it goes with the world.
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The world's system, made if there is none yet and then owned by the world.
    static PhysicsSystem* Install(World& world);
    static PhysicsSystem* Find(const World& world);

    World& world() const { return world_; }
    PhysicsWorld& physicsWorld() { return physics_; }
    const PhysicsWorld& physicsWorld() const { return physics_; }

    void PhysicsStep(float dt) override;
    // Step 1 alone (see above).
    void Sync();

    // Live colliders in the physics world and those waiting to join.
    int colliderCount() const { return static_cast<int>(entries_.size()); }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;

    enum class Role : uint8_t {
        Pending,   // waits for the next sync
        Static,    // no rigid body, never moved since it joined
        Moved,     // no rigid body, moved since it joined: kinematic
        Kinematic, // a kinematic body, or a trigger riding on a dynamic one
        Dynamic,
        LeftOut,   // a second solid collider on a dynamic body
    };
    // Dense, for the per-step walk; a collider knows its index.
    struct Entry {
        Collider* collider = nullptr;
        Transform* transform = nullptr;
        Object* object = nullptr;
        ColliderId id;
        uint64_t stamp = 0; // the transform's change stamp when last pushed or written back
        int layer = 0;
        Role role = Role::Pending;
        bool listening = true; // a behaviour on its object may take its contacts
        bool suspended = false; // switched off: kept (off in the physics world) until destroyed
    };
    struct DynamicBody {
        Collider* collider = nullptr;
        BodyPose written;
        uint64_t poseStamp = 0; // PhysicsWorld::PoseStamp when the pose was last read
        bool everWritten = false;
    };

    // Enabled (joins, or is switched back on), disabled (switched off in the
    // physics world: off and on again between two steps is no change) and
    // destroyed (leaves for good).
    // A collider freed without going through OnDestroy (its object's
    // components half torn down) leaves with freed = true: nothing else on
    // its object may be looked at then.
    void Join(Collider& c);
    void Suspend(Collider& c);
    void Leave(Collider& c, bool freed = false);
    void Join(Rigidbody& rb);
    void Leave(Rigidbody& rb);
    void Join(Joint& j);
    void Leave(Joint& j);
    void Rebuild(Object& object);
    bool Takes(const Collider& c) const; // joined and not switched off

    void CheckBodySettings();
    void RebuildMarked();
    void Admit(Entry& e);
    Role RoleFor(const Collider& c, Rigidbody* rb) const;
    void Push(Entry& e);
    void Disconnect(Entry& e);
    void ConnectJoints();
    void WriteBack();
    void Deliver(const std::vector<ContactEvent>& events);
    void Send(Collider& self, Collider& other, ContactKind kind);

    World& world_;
    PhysicsWorld physics_;
    std::vector<Entry> entries_;
    bool anyPending_ = false;
    void WalkAll(bool admit);
    void CheckListeners();
    uint64_t seenAttachments_ = 0;
    void PushChanged();

    // Transform::LatestStamp and Object::LayerChanges at the last sync.
    uint64_t syncedStamp_ = 0;
    uint64_t syncedLayers_ = 0;
    bool walkAll_ = true;
    ChangeList changed_;
    std::vector<uint32_t> changedEntries_;
    std::vector<DynamicBody> dynamic_;
    bool dynamicOrderStale_ = false;
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    std::vector<Handle<Object>> rebuild_;
};

} // namespace eng
