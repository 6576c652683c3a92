/*
 * Mirrors the enabled colliders, rigid bodies and joints of a World into a PhysicsWorld and writes
 * simulated poses back to the transforms. Joining mostly just records a component; the work waits
 * in Pending entries and in rebuild_ until Sync, which runs before every step and which scene
 * queries call too. Sync rebuilds what is marked, admits or pushes colliders, and connects joints
 * last, since they need existing bodies. PhysicsStep then steps, writes poses back and delivers
 * contacts. Each entry keeps the transform stamp last exchanged, so the system's own writes are
 * not taken for moves by the scene.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/joint_frames.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/system_user_data.h"

namespace eng {
namespace {

// Counts the ancestors, so a root has depth 0 and a child is always deeper than its parent;
// WriteBack sorts by this.
int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

// Contacts go to the behaviours of the collider's own object (Send).
bool Listens(const Object& o) { return o.GetComponent<Behaviour>() != nullptr; }

// Compares exactly, with no tolerance: even the smallest change of pose counts as motion and gets
// written.
bool SamePose(const BodyPose& a, const BodyPose& b) {
    return a.position == b.position && a.rotation == b.rotation;
}

} // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {
    // Nothing enters the physics world in this constructor. The joins below only fill the lists,
    // and the first Sync does the rest.
    world_.AddSubsystem(this);
    world_.services.Set<PhysicsSystem>(this);
    // Components enabled before the system existed join now, in creation order.
    for (Rigidbody* rb : world_.FindObjectsOfType<Rigidbody>())
        if (rb->isActiveAndEnabled()) Join(*rb);
    for (Collider* c : world_.FindObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) Join(*c);
    for (Joint* j : world_.FindObjectsOfType<Joint>())
        if (j->isActiveAndEnabled()) Join(*j);
}

// The components may outlive the system, so their back pointers and ids are cleared; a later Leave
// or Suspend aimed at this system then has nothing to act on.
PhysicsSystem::~PhysicsSystem() {
    for (Entry& e : entries_) {
        e.transform->Unwatch();
        e.collider->system_ = nullptr;
        e.collider->id_ = {};
    }
    for (Rigidbody* rb : bodies_) {
        rb->system_ = nullptr;
        rb->bodyId_ = {};
    }
    for (Joint* j : joints_) {
        j->system_ = nullptr;
        j->id_ = {};
    }
    world_.RemoveSubsystem(this);
    // The service may by now name another system, which must stay registered.
    if (Find(world_) == this) world_.services.Set<PhysicsSystem>(nullptr);
}

PhysicsSystem* PhysicsSystem::Install(World& world) {
    if (PhysicsSystem* existing = Find(world)) return existing;
    return &world.AddSystem<PhysicsSystem>();
}

PhysicsSystem* PhysicsSystem::Find(const World& world) { return world.services.Get<PhysicsSystem>(); }

// ---- membership ----------------------------------------------------------

void PhysicsSystem::Join(Collider& c) {
    // The entry index belongs to the old system's array, so that system has to let go before the
    // index is overwritten.
    if (c.system_ && c.system_ != this) c.system_->Leave(c);
    const bool onRigidbody = c.object().GetComponent<Rigidbody>() != nullptr;
    if (c.system_ == this) {
        Entry& e = entries_[c.entry_];
        if (!e.suspended) return;
        e.suspended = false;
        // It may have moved while off, unseen by the syncs since.
        syncedStamp_ = 0;
        // PushChanged drops suspended entries from the list it takes, so a move made meanwhile is
        // no longer listed. Only a full walk, comparing stamps, is certain to find it.
        walkAll_ = true;
        if (e.role == Role::Pending) anyPending_ = true;
        else if (!e.id.IsNull()) physics_.SetEnabled(e.id, true);
    } else {
        c.system_ = this;
        c.entry_ = static_cast<uint32_t>(entries_.size());
        c.id_ = {};
        Entry e;
        e.collider = &c;
        e.transform = &c.transform();
        e.object = &c.object();
        e.transform->Watch(changed_);
        entries_.push_back(e);
        anyPending_ = true;
    }
    // Which collider forms a moving body depends on all of them.
    if (onRigidbody) rebuild_.push_back(c.object().handle());
}

// Keeps the entry and its physics collider, merely disabled, so that joining again can switch it
// back on. On an object with a Rigidbody the rebuild also lets another collider take over as the
// moving body.
void PhysicsSystem::Suspend(Collider& c) {
    if (c.system_ != this) return;
    Entry& e = entries_[c.entry_];
    if (e.suspended) return;
    e.suspended = true;
    if (!e.id.IsNull()) physics_.SetEnabled(e.id, false);
    if (c.object().GetComponent<Rigidbody>()) rebuild_.push_back(c.object().handle());
}

void PhysicsSystem::Leave(Collider& c, bool freed) {
    if (c.system_ != this) return;
    // Must come before the entry is overwritten or popped, as it needs the entry's id and role.
    Disconnect(entries_[c.entry_]);
    // Even a collider only freed still has its transform: an object's
    // components go before its transform does.
    entries_[c.entry_].transform->Unwatch();
    // The last entry fills the gap, which keeps the array dense. With five entries, removing index
    // 1 moves entry 4 there and sets that collider's index to 1; removing the last one only pops.
    const uint32_t index = c.entry_;
    if (index + 1 != entries_.size()) {
        entries_[index] = entries_.back();
        entries_[index].collider->entry_ = index;
    }
    entries_.pop_back();
    c.system_ = nullptr;
    if (!freed && c.object().GetComponent<Rigidbody>()) rebuild_.push_back(c.object().handle());
}

bool PhysicsSystem::Takes(const Collider& c) const { return c.system_ == this && !entries_[c.entry_].suspended; }

void PhysicsSystem::Join(Rigidbody& rb) {
    if (rb.system_) return;
    rb.system_ = this;
    rb.bodyId_ = {};
    rb.built_ = rb.CurrentSettings();
    rb.builtGravity_ = rb.useGravity;
    bodies_.push_back(&rb);
    // Colliders already admitted as static have to be admitted again in the role this body gives
    // them.
    rebuild_.push_back(rb.object().handle());
}

void PhysicsSystem::Leave(Rigidbody& rb) {
    if (rb.system_ != this) return;
    std::erase(bodies_, &rb);
    rb.system_ = nullptr;
    rb.bodyId_ = {};
    // Its colliders stay, as static ones, from the next sync on.
    rebuild_.push_back(rb.object().handle());
}

void PhysicsSystem::Join(Joint& j) {
    if (j.system_) return;
    j.system_ = this;
    j.id_ = {};
    joints_.push_back(&j);
}

void PhysicsSystem::Leave(Joint& j) {
    if (j.system_ != this) return;
    // The id is null if the joint was never connected; RemoveJoint ignores that.
    physics_.RemoveJoint(j.id_);
    std::erase(joints_, &j);
    j.system_ = nullptr;
    j.id_ = {};
}

// Takes the collider out of the physics world and leaves the entry Pending. A caller that keeps
// the entry must also set anyPending_, or the next sync may not admit it again.
void PhysicsSystem::Disconnect(Entry& e) {
    if (!e.id.IsNull()) {
        if (e.role == Role::Dynamic) {
            std::erase_if(dynamic_, [&](const DynamicBody& d) { return d.collider == e.collider; });
            for (Rigidbody* rb : bodies_) {
                if (rb->bodyId_ != e.id) continue;
                // A rebuilt body goes on at the speed it had.
                if (auto v = physics_.GetVelocity(e.id)) {
                    rb->startVelocity_ = v->linear;
                    rb->startAngularVelocity_ = v->angular;
                }
                rb->bodyId_ = {};
            }
        }
        // Removal comes after the velocity has been read, since that needs the live body.
        physics_.Remove(e.id);
    }
    e.id = {};
    e.collider->id_ = {};
    e.role = Role::Pending;
}

// Disconnects all of the object's colliders here, even those that did not change, because RoleFor
// weighs them against each other. Suspended ones stay Pending until they join again.
void PhysicsSystem::Rebuild(Object& object) {
    for (Collider* c : object.GetComponents<Collider>()) {
        if (c->system_ != this) continue;
        Disconnect(entries_[c->entry_]);
        anyPending_ = true;
    }
}

// ---- sync ------------------------------------------------------------------

void PhysicsSystem::CheckBodySettings() {
    // The settings are plain fields that announce no change, so each sync compares them with the
    // values last built. A difference in CurrentSettings rebuilds the body, while gravity is
    // switched on the existing one.
    for (Rigidbody* rb : bodies_) {
        if (rb->CurrentSettings() != rb->built_) {
            rb->built_ = rb->CurrentSettings();
            rebuild_.push_back(rb->object().handle());
        }
        if (rb->useGravity != rb->builtGravity_) {
            rb->builtGravity_ = rb->useGravity;
            physics_.SetUseGravity(rb->bodyId_, rb->useGravity);
        }
    }
}

void PhysicsSystem::RebuildMarked() {
    // Marks are handles because an object may be destroyed before the sync; a dead one resolves to
    // null and is skipped. An object marked twice does no harm, as its second Disconnect finds
    // null ids.
    std::vector<Handle<Object>> marked;
    marked.swap(rebuild_);
    for (const Handle<Object>& h : marked)
        if (Object* o = h.Get()) Rebuild(*o);
}

// On a non-kinematic body the first solid collider in use is Dynamic, or the first trigger if
// there is no solid one. With trigger A, then solids B and C, B becomes Dynamic, A Kinematic and C
// LeftOut. A follows B through the transform, pushed by the next sync.
PhysicsSystem::Role PhysicsSystem::RoleFor(const Collider& c, Rigidbody* rb) const {
    if (!rb) return Role::Static;
    if (rb->isKinematic) return Role::Kinematic;
    const Collider* body = nullptr;
    for (const Collider* other : c.object().GetComponents<Collider>()) {
        if (!Takes(*other)) continue;
        if (!other->isTrigger) {
            body = other;
            break;
        }
        if (!body) body = other;
    }
    if (body == &c) return Role::Dynamic;
    return c.isTrigger ? Role::Kinematic : Role::LeftOut;
}

void PhysicsSystem::Admit(Entry& e) {
    Collider& c = *e.collider;
    Rigidbody* rb = c.object().GetComponent<Rigidbody>();
    if (rb && rb->system_ != this) rb = nullptr; // switched off: as if there were none
    const Role role = RoleFor(c, rb);
    // A left-out collider has no id and is no longer Pending, so walks pass over it and the
    // warning is not repeated until a rebuild makes it Pending again.
    if (role == Role::LeftOut) {
        Log::Warn("physics: a second solid collider on the moving body \"" + c.object().name() + "\" is left out");
        e.role = Role::LeftOut;
        return;
    }
    ColliderDesc desc = c.Describe();
    desc.layer = e.object->layer();
    desc.userData = physics_internal::PackUserData(c.Slot());
    desc.listening = Listens(*e.object);
    switch (role) {
    case Role::Kinematic: desc.bodyType = BodyType::Kinematic; break;
    case Role::Dynamic:
        desc.bodyType = BodyType::Dynamic;
        desc.mass = rb->mass;
        desc.linearDamping = rb->drag;
        desc.angularDamping = rb->angularDrag;
        desc.sleepSpeed = rb->sleepSpeed;
        desc.sleepSpin = rb->sleepSpin;
        desc.sleepSeconds = rb->sleepSeconds;
        desc.continuous = rb->continuous;
        desc.hitsMovingBodies = rb->hitsMovingBodies;
        desc.useGravity = rb->useGravity;
        break;
    default: desc.bodyType = BodyType::Static; break;
    }
    const Transform& t = *e.transform;
    e.id = physics_.Add(desc, t.position(), t.rotation(), t.lossyScale());
    // Remembers the transform state just handed over, so the next walk does not push the same pose
    // again.
    e.stamp = t.changeStamp();
    e.layer = desc.layer;
    e.listening = desc.listening;
    e.role = role;
    c.id_ = e.id;
    if (role == Role::Dynamic) {
        rb->bodyId_ = e.id;
        rb->built_ = rb->CurrentSettings();
        rb->builtGravity_ = rb->useGravity;
        // After a rebuild these are the speeds Disconnect saved, so changing a setting in flight
        // does not stop the body.
        physics_.SetVelocity(e.id, rb->startVelocity_, rb->startAngularVelocity_);
        // everWritten starts false, which makes the first WriteBack write the pose whatever the
        // stamps say.
        dynamic_.push_back(DynamicBody{&c, BodyPose{}, 0, false});
        dynamicOrderStale_ = true;
    }
}

// Hands a transform changed by the scene to physics, for dynamic bodies too. A static collider
// turns kinematic on its first move and stays so until it is disconnected.
void PhysicsSystem::Push(Entry& e) {
    const Transform& t = *e.transform;
    if (e.role == Role::Static) {
        // Kinematic before the move, so the move itself already counts as motion.
        physics_.SetBodyType(e.id, BodyType::Kinematic);
        e.role = Role::Moved;
    }
    physics_.SetPose(e.id, t.position(), t.rotation(), t.lossyScale());
    e.stamp = t.changeStamp();
}

void PhysicsSystem::CheckListeners() {
    // The attachment counter spares the walk over all entries while no behaviour has been added or
    // removed. Entries without an id are passed over because Admit asks Listens itself.
    if (world_.behaviourAttachments() == seenAttachments_) return;
    seenAttachments_ = world_.behaviourAttachments();
    for (Entry& e : entries_) {
        if (e.id.IsNull()) continue;
        const bool listening = Listens(*e.object);
        if (listening == e.listening) continue;
        e.listening = listening;
        physics_.SetListening(e.id, listening);
    }
}

void PhysicsSystem::Sync() {
    // These checks run before the early exit below, since they can mark rebuilds, and
    // RebuildMarked sets anyPending_.
    CheckBodySettings();
    CheckListeners();
    if (!rebuild_.empty()) RebuildMarked();
    // Queries come in bursts with nothing moved in between (the bot checks
    // ground at many points a frame): then there is nothing to walk for.
    const uint64_t stamp = Transform::LatestStamp(), layers = Object::LayerChanges();
    if (!anyPending_ && stamp == syncedStamp_ && layers == syncedLayers_) {
        // Needed even when nothing moved: a joint may have joined, or been given its
        // connectedBody, without any transform changing.
        if (!joints_.empty()) ConnectJoints();
        return;
    }
    // Pending colliders and layer changes do not show up in the list of changed transforms, so
    // both call for the full walk.
    const bool walkAll = walkAll_ || anyPending_ || layers != syncedLayers_;
    syncedStamp_ = stamp;
    syncedLayers_ = layers;
    const bool admit = anyPending_;
    anyPending_ = false;
    walkAll_ = false;
    if (walkAll) WalkAll(admit);
    else PushChanged();
    if (!joints_.empty()) ConnectJoints();
}

void PhysicsSystem::WalkAll(bool admit) {
    // What the walk is about to see needs no list.
    changed_.Take();
    // Hot loop: for a resting track, two loads per collider and no calls.
    for (Entry& e : entries_) {
        if (e.suspended) continue;
        if (e.role == Role::Pending) {
            if (admit) Admit(e);
            continue;
        }
        if (e.role == Role::LeftOut) continue;
        // The entry's own stamp decides, so one moved object among many resting ones costs a
        // single push.
        if (e.transform->changeStamp() != e.stamp) Push(e);
        const int layer = e.object->layer();
        if (layer != e.layer) {
            physics_.SetLayer(e.id, layer);
            e.layer = layer;
        }
    }
}

void PhysicsSystem::PushChanged() {
    // In collider order, as the walk would push them: the order Bullet's
    // bounds are moved in decides the order of its pairs.
    changedEntries_.clear();
    for (Transform* t : changed_.Take()) {
        t->object().ForEachComponent<Collider>([&](const Collider& c) {
            if (c.system_ == this) changedEntries_.push_back(c.entry_);
        });
    }
    // Moves reported for entries 7, 2 and 5 are pushed as 2, 5, 7.
    std::sort(changedEntries_.begin(), changedEntries_.end());
    changedEntries_.erase(std::unique(changedEntries_.begin(), changedEntries_.end()), changedEntries_.end());
    for (uint32_t index : changedEntries_) {
        Entry& e = entries_[index];
        if (e.suspended || e.role == Role::Pending || e.role == Role::LeftOut) continue;
        // Equal stamps mean the last change was already exchanged, for instance written by
        // WriteBack itself.
        if (e.transform->changeStamp() != e.stamp) Push(e);
    }
}

void PhysicsSystem::ConnectJoints() {
    for (Joint* j : joints_) {
        // A joint still in the physics world is left as it is. One whose id no longer counts, as
        // after its removal, is built anew from the current poses.
        if (physics_.Contains(j->id_)) continue;
        j->id_ = {};
        Rigidbody* self = j->object().GetComponent<Rigidbody>();
        Rigidbody* other = j->connectedBody.Get();
        if (!self || !other || self == other) continue;
        const auto selfPose = physics_.GetPose(self->bodyId_);
        const auto otherPose = physics_.GetPose(other->bodyId_);
        if (!selfPose || !otherPose) continue; // a body not in yet, or not dynamic
        const JointFrame selfFrame{selfPose->position, selfPose->rotation};
        // Body poses carry no scale, so the anchor is scaled here: (0, 1, 0) on an object scaled
        // by 2 lies 2 units up.
        const JointFrame local = j->LocalFrame(j->anchor * j->transform().lossyScale());
        // The local frame goes to world space and from there into the other body. Unrotated, with
        // self at x = 0, the other at x = 3 and the anchor at x = 1, the other body sees it at x =
        // -2.
        const JointFrame inOther = FrameInBody({otherPose->position, otherPose->rotation},
                                               ComposeFrames(selfFrame, local));
        j->id_ = j->Make(physics_, self->bodyId_, other->bodyId_, local, inOther);
    }
}

// ---- step ------------------------------------------------------------------

void PhysicsSystem::PhysicsStep(float dt) {
    Sync();
    // The walk below hands this vector's events out; handlers may change the
    // world, never this copy.
    const std::vector<ContactEvent> events = physics_.Step(dt);
    // Poses are written before contacts are delivered, so handlers see transforms as they stand
    // after the step.
    WriteBack();
    Deliver(events);
}

void PhysicsSystem::WriteBack() {
    if (dynamicOrderStale_) {
        // A child body's pose is set after its parent's, or the parent's
        // write would carry it off again.
        std::stable_sort(dynamic_.begin(), dynamic_.end(), [](const DynamicBody& a, const DynamicBody& b) {
            return Depth(a.collider->transform()) < Depth(b.collider->transform());
        });
        dynamicOrderStale_ = false;
    }
    for (DynamicBody& d : dynamic_) {
        // Looked up through the collider every time, because Leave can move entries to other
        // indices.
        Entry& e = entries_[d.collider->entry_];
        Transform& t = *e.transform;
        // Unmoved since its pose was last read (asleep, as the finale's
        // confetti lies for the rest of the level): that pose was written
        // then, or was the one written.
        const uint64_t poseStamp = physics_.PoseStamp(e.id);
        // The last test catches a child whose parent was written earlier in this loop: its body
        // rests, but its transform was carried along and has to be set back.
        if (d.everWritten && poseStamp == d.poseStamp && t.changeStamp() == e.stamp) continue;
        const std::optional<BodyPose> pose = physics_.GetPose(e.id);
        if (!pose) continue;
        d.poseStamp = poseStamp;
        // A sleeping body is left alone unless a parent's write moved it.
        if (d.everWritten && SamePose(*pose, d.written) && t.changeStamp() == e.stamp) continue;
        t.SetPosition(pose->position);
        t.SetRotation(pose->rotation);
        // Taken after both setters, so the next sync does not push this pose back into the body.
        e.stamp = t.changeStamp();
        d.written = *pose;
        d.everWritten = true;
    }
}

} // namespace eng
