#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/world_impl.h"

namespace eng {

using physics_internal::ColliderSlot;
using physics_internal::ToBt;
using physics_internal::ToGlm;
namespace pi = physics_internal;

namespace {

int GroupOf(const ColliderDesc& desc) {
    if (desc.isTrigger) return pi::kGroupTrigger;
    return desc.bodyType == BodyType::Dynamic ? pi::kGroupDynamic : pi::kGroupFixed;
}

int MaskOf(const ColliderDesc& desc) {
    if (desc.isTrigger) return pi::kGroupQuery;
    if (desc.bodyType != BodyType::Dynamic) return pi::kGroupDynamic | pi::kGroupQuery;
    return desc.hitsMovingBodies ? pi::kGroupFixed | pi::kGroupDynamic | pi::kGroupQuery
                                 : pi::kGroupFixed | pi::kGroupQuery;
}

// Radius of a sphere that fits inside the shape: continuous collision sweeps
// this sphere, so a fast limb cannot pass through the floor between steps.
float InnerRadius(const pi::ShapeKey& key) {
    const float a = std::bit_cast<float>(key.dims[0]);
    if (key.shape == ColliderShape::Box) {
        return std::min({a, std::bit_cast<float>(key.dims[1]), std::bit_cast<float>(key.dims[2])});
    }
    return a;
}

// Shared by every world, so a stamp from one world never matches another's.
uint64_t gSolidStamp = 0;
uint64_t gPoseStamp = 0;

} // namespace

// ---- Impl ------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    solidStamps.fill(++gSolidStamp);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Only active bodies get their bounds refreshed in the step; everything
    // else refreshes its bounds when it is moved. This is what keeps a track of
    // resting static boxes free per step.
    world.setForceUpdateAllAabbs(false);
    // Twice Bullet's default: a light limb pinned under a ragdoll's torso
    // otherwise sinks most of its radius into the floor before it is pushed out.
    world.getSolverInfo().m_numIterations = 20;
}

PhysicsWorld::Impl::~Impl() {
    for (uint32_t i = 0; i < joints.size(); ++i) {
        if (joints[i].alive) DestroyJoint(i);
    }
    for (ColliderSlot& slot : slots) {
        if (!slot.alive) continue;
        if (slot.inWorld) world.removeRigidBody(slot.body.get());
        slot.body.reset();
        shapes.Release(slot.shapeKey);
    }
}

ColliderSlot* PhysicsWorld::Impl::Find(ColliderId id) {
    if (id.IsNull() || id.index >= slots.size()) return nullptr;
    ColliderSlot& slot = slots[id.index];
    return (slot.alive && slot.generation == id.generation) ? &slot : nullptr;
}

const ColliderSlot* PhysicsWorld::Impl::Find(ColliderId id) const {
    return const_cast<Impl*>(this)->Find(id);
}

ColliderSlot* PhysicsWorld::Impl::FindDynamic(ColliderId id) {
    ColliderSlot* slot = Find(id);
    return (slot && slot->desc.bodyType == BodyType::Dynamic) ? slot : nullptr;
}

void PhysicsWorld::Impl::MarkDirty(uint32_t index) {
    if (dirtyMarks[index]) return;
    dirtyMarks[index] = 1;
    dirtySlots.push_back(index);
}

void PhysicsWorld::Impl::MarkMovedBodies() {
    // The wakes owed were owed to the bounds as they stood.
    SettleWakes();
    // Sleeping bodies move too on the step they fall asleep in, so compare
    // poses rather than asking Bullet whether a body is active.
    for (uint32_t index : dynamicSlots) {
        ColliderSlot& slot = slots[index];
        if (!slot.inWorld) continue;
        const btTransform& now = slot.body->getWorldTransform();
        if (!(now == slot.collectedTransform)) {
            slot.collectedTransform = now;
            slot.poseStamp = ++gPoseStamp;
            world.updateSingleAabb(slot.body.get());
            MarkDirty(index);
            TouchSolids(slot);
        }
    }
}

void PhysicsWorld::Impl::TouchSolids(const ColliderSlot& slot) {
    if (!slot.desc.isTrigger) solidStamps[static_cast<size_t>(slot.desc.layer)] = ++gSolidStamp;
}

// A kinematic trigger takes part in no pair and pushes nothing: Bullet only
// ever derives its velocity from its last two poses and refreshes its bounds,
// a few hundred times a step for a track of coins and buttons mostly at rest.
// Two steps after its last move its velocity is that of a body at rest, the
// same every further step would compute; asleep it keeps that value and its
// bounds (moves refresh those in SetPose), and a move wakes it again.
void PhysicsWorld::Impl::ListKinematicTrigger(uint32_t index) {
    ColliderSlot& slot = slots[index];
    slot.stillSteps = 0;
    slot.resting = false;
    if (slot.listedKinematicTrigger) return;
    slot.listedKinematicTrigger = true;
    kinematicTriggers.push_back(index);
}

void PhysicsWorld::Impl::RestKinematicTriggers() {
    std::erase_if(kinematicTriggers, [&](uint32_t index) {
        ColliderSlot& slot = slots[index];
        if (!slot.alive || !slot.desc.isTrigger || slot.desc.bodyType != BodyType::Kinematic) {
            slot.listedKinematicTrigger = false;
            slot.resting = false;
            return true;
        }
        if (slot.inWorld && !slot.resting && slot.stillSteps >= 2) {
            slot.resting = true;
            world.Rest(*slot.body);
        }
        // Asleep it needs no look until a move wakes it (Unrest lists it again).
        if (slot.resting) slot.listedKinematicTrigger = false;
        return slot.resting;
    });
}

void PhysicsWorld::Impl::CountStillSteps() {
    for (uint32_t index : kinematicTriggers) {
        ColliderSlot& slot = slots[index];
        if (slot.inWorld && !slot.resting && slot.stillSteps < 2) ++slot.stillSteps;
    }
}

void PhysicsWorld::Impl::Unrest(ColliderSlot& slot) {
    slot.stillSteps = 0;
    if (!slot.resting) return;
    slot.resting = false;
    world.Unrest(*slot.body);
    ListKinematicTrigger(static_cast<uint32_t>(slot.body->getUserIndex()));
}

void PhysicsWorld::Impl::HurrySleepers() {
    for (uint32_t index : quickSleepers) {
        ColliderSlot& slot = slots[index];
        btRigidBody* body = slot.body.get();
        // Bullet counts the slow time itself (and zeroes it at any faster
        // step); the island then sleeps at the next step once every body on
        // it is ready, exactly as after Bullet's own time.
        if (slot.inWorld && body->getActivationState() == ACTIVE_TAG &&
            body->getDeactivationTime() > slot.desc.sleepSeconds)
            body->setActivationState(WANTS_DEACTIVATION);
    }
}

void PhysicsWorld::Impl::ClearDirty() {
    for (uint32_t index : dirtySlots) dirtyMarks[index] = 0;
    dirtySlots.clear();
}

btTransform PhysicsWorld::Impl::BodyTransform(const ColliderSlot& slot) const {
    return ToBt(slot.position, slot.rotation) * slot.centerOffset;
}

void PhysicsWorld::Impl::Insert(ColliderSlot& slot) {
    btRigidBody* body = slot.body.get();
    world.addRigidBody(body, GroupOf(slot.desc), MaskOf(slot.desc));
    switch (slot.desc.bodyType) {
    case BodyType::Static:
        break; // Bullet puts static bodies to sleep on insertion
    case BodyType::Kinematic:
        body->forceActivationState(DISABLE_DEACTIVATION);
        if (slot.desc.isTrigger) ListKinematicTrigger(static_cast<uint32_t>(body->getUserIndex()));
        slot.resting = false;
        slot.stillSteps = 0;
        break;
    case BodyType::Dynamic:
        // A body taken out while asleep would otherwise hang in the air.
        body->activate(true);
        slot.wokenAtStep = steps;
        break;
    }
    slot.inWorld = true;
    slot.collectedTransform = body->getWorldTransform();
    WakeAround(slot);
}

void PhysicsWorld::Impl::Extract(ColliderSlot& slot) {
    if (!slot.inWorld) return;
    DetachJoints(slot);
    // Whatever rests on it must fall; Bullet would leave sleeping bodies in
    // the air. Owed until the next step (SettleWakes): the bodies in reach
    // then are those in reach now, less those gone since.
    if (AnyBodyToWake()) {
        btVector3 lo, hi;
        slot.body->getCollisionShape()->getAabb(slot.body->getWorldTransform(), lo, hi);
        owedWakes.push_back({lo, hi});
        // A world that is never stepped would owe without end; paid now, a
        // wake reaches what it would have reached as it was owed.
        if (owedWakes.size() >= kMostOwedWakes) SettleWakes();
    }
    world.removeRigidBody(slot.body.get());
    slot.inWorld = false;
}

bool PhysicsWorld::Impl::AnyBodyToWake() {
    if (allWokenAtStep == steps) return false;
    for (uint32_t index : dynamicSlots) {
        const ColliderSlot& slot = slots[index];
        if (slot.inWorld && slot.wokenAtStep != steps) return true;
    }
    // Until the next step: a body that joins meanwhile is woken as it joins.
    allWokenAtStep = steps;
    return false;
}

// A wake reaches the bodies whose broadphase bounds (Bullet's, a little wider
// than the shape) touch the collider's own bounds grown by a margin.
void PhysicsWorld::Impl::WakeIn(const btVector3& lo, const btVector3& hi) {
    struct Waker : btBroadphaseAabbCallback {
        Impl* impl = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (object->isStaticOrKinematicObject()) return true;
            object->activate(true);
            impl->slots[static_cast<uint32_t>(object->getUserIndex())].wokenAtStep = impl->steps;
            return true;
        }
    } waker;
    waker.impl = this;
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    broadphase.aabbTest(lo - slack, hi + slack, waker);
}

void PhysicsWorld::Impl::WakeAround(const ColliderSlot& slot) {
    // The collider itself is no static one here only when it is dynamic, and
    // then it was woken as it joined or moved.
    if (!AnyBodyToWake()) return;
    btVector3 lo, hi;
    slot.body->getCollisionShape()->getAabb(slot.body->getWorldTransform(), lo, hi);
    WakeIn(lo, hi);
}

void PhysicsWorld::Impl::SettleWakes() {
    // Waking only sets flags: nothing below takes a collider out or owes more.
    for (const WakeBox& box : owedWakes) {
        if (!AnyBodyToWake()) break;
        WakeIn(box.lo, box.hi);
    }
    owedWakes.clear();
}

void PhysicsWorld::Impl::Reshape(ColliderSlot& slot) {
    slot.poseStamp = ++gPoseStamp;
    slot.centerOffset = btTransform(btQuaternion::getIdentity(), ToBt(slot.desc.center * slot.scale));
    const pi::ShapeKey key = pi::MakeShapeKey(slot.desc, slot.scale);
    if (key == slot.shapeKey) return;
    btRigidBody* body = slot.body.get();
    body->setCollisionShape(shapes.Acquire(key));
    shapes.Release(slot.shapeKey);
    slot.shapeKey = key;
    // Cached collision algorithms were made for the old shape.
    if (slot.inWorld && body->getBroadphaseHandle()) {
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(), &dispatcher);
    }
    if (slot.desc.bodyType == BodyType::Dynamic) ApplyMass(slot);
}

void PhysicsWorld::Impl::ApplyMass(ColliderSlot& slot) {
    btRigidBody* body = slot.body.get();
    const float mass = slot.desc.mass > 0.0f ? slot.desc.mass : 1.0f;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
    const float inner = InnerRadius(slot.shapeKey);
    // Sweeping from a fifth of the radius per step on: a limb slammed into the
    // floor gets a predictive contact before it is half way in.
    // A threshold of 0 is Bullet's "never sweep".
    body->setCcdMotionThreshold(slot.desc.continuous ? inner * 0.2f : 0.0f);
    body->setCcdSweptSphereRadius(inner * 0.9f);
}

void PhysicsWorld::Impl::RemoveNow(ColliderId id) {
    ColliderSlot* slot = Find(id);
    if (!slot) return;
    const std::vector<uint32_t> attached = slot->joints;
    for (uint32_t joint : attached) DestroyJoint(joint);
    Extract(*slot);
    TouchSolids(*slot);
    slot->body.reset();
    shapes.Release(slot->shapeKey);
    if (slot->desc.bodyType == BodyType::Dynamic) {
        std::erase(dynamicSlots, id.index);
        std::erase(quickSleepers, id.index);
    }
    slot->alive = false;
    // Its contacts end at the next collection, which looks at dirty slots only.
    MarkDirty(id.index);
    if (++slot->generation == 0) slot->generation = 1;
    freeSlots.push_back(id.index);
}

void PhysicsWorld::Impl::DisableNow(ColliderId id) {
    ColliderSlot* slot = Find(id);
    if (!slot || !slot->enabled) return;
    slot->enabled = false;
    Extract(*slot);
    TouchSolids(*slot);
    MarkDirty(id.index);
}

// ---- PhysicsWorld ------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    impl_->world.setGravity(ToBt(gravity));
    // Bodies take the world's gravity when inserted only.
    for (uint32_t index : impl_->dynamicSlots) {
        ColliderSlot& slot = impl_->slots[index];
        if (!slot.desc.useGravity) continue;
        slot.body->setGravity(ToBt(gravity));
        slot.body->activate(true);
    }
}

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(impl_->world.getGravity()); }

ColliderId PhysicsWorld::Add(const ColliderDesc& desc, glm::vec3 position, glm::quat rotation,
                             glm::vec3 scale) {
    Impl& w = *impl_;
    uint32_t index;
    if (!w.freeSlots.empty()) {
        index = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(w.slots.size());
        w.slots.emplace_back();
        w.dirtyMarks.push_back(0);
    }
    ColliderSlot& slot = w.slots[index];
    slot.alive = true;
    slot.enabled = true;
    slot.desc = desc;
    slot.desc.layer = std::clamp(desc.layer, 0, kLayerCount - 1);
    // Below zero even a fast body would count as slow for long enough.
    slot.desc.sleepSeconds = std::max(desc.sleepSeconds, 0.0f);
    slot.position = position;
    slot.rotation = glm::normalize(rotation);
    slot.scale = scale;
    slot.joints.clear();
    slot.shapeKey = pi::MakeShapeKey(slot.desc, scale);
    slot.centerOffset = btTransform(btQuaternion::getIdentity(), ToBt(desc.center * scale));
    slot.poseStamp = ++gPoseStamp;

    const bool dynamic = desc.bodyType == BodyType::Dynamic;
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, w.shapes.Acquire(slot.shapeKey));
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearDamping = std::clamp(desc.linearDamping, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(desc.angularDamping, 0.0f, 1.0f);
    info.m_startWorldTransform = w.BodyTransform(slot);
    info.m_linearSleepingThreshold = std::max(desc.sleepSpeed, 0.0f);
    info.m_angularSleepingThreshold = std::max(desc.sleepSpin, 0.0f);
    slot.body = std::make_unique<btRigidBody>(info);
    btRigidBody* body = slot.body.get();
    body->setUserIndex(static_cast<int>(index));
    int flags = body->getCollisionFlags();
    if (desc.bodyType == BodyType::Kinematic) {
        // Massless bodies come out flagged static; a static-flagged body is
        // never stepped, so its pose changes would push nothing.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    if (dynamic) {
        // Mass goes in after the flags: setMassProps clears the static flag.
        w.ApplyMass(slot);
        w.dynamicSlots.push_back(index);
        if (desc.sleepSeconds < gDeactivationTime) w.quickSleepers.push_back(index);
        if (!desc.useGravity) {
            // The flag keeps addRigidBody from handing it the world's gravity.
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
    }
    w.Insert(slot);
    if (desc.isTrigger && desc.bodyType == BodyType::Kinematic) w.ListKinematicTrigger(index);
    w.TouchSolids(slot);
    w.MarkDirty(index);
    return w.IdOf(index);
}

void PhysicsWorld::Remove(ColliderId id) {
    if (!impl_->Find(id)) return;
    if (impl_->stepping) {
        impl_->deferred.push_back({id, true});
        return;
    }
    impl_->RemoveNow(id);
}

bool PhysicsWorld::Contains(ColliderId id) const { return impl_->Find(id) != nullptr; }

void PhysicsWorld::SetPose(ColliderId id, glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    Impl& w = *impl_;
    ColliderSlot* slot = w.Find(id);
    if (!slot) return;
    btRigidBody* body = slot->body.get();
    const bool fixed = slot->desc.bodyType == BodyType::Static;
    if (fixed && slot->inWorld) w.WakeAround(*slot);
    const glm::quat unit = glm::normalize(rotation);
    const bool moved = position != slot->position || unit != slot->rotation || scale != slot->scale;
    // Dynamic bodies are compared with what Bullet moved them to, not with the last push.
    if (slot->desc.bodyType == BodyType::Dynamic || moved) w.TouchSolids(*slot);
    if (moved && slot->desc.bodyType == BodyType::Kinematic) w.Unrest(*slot);
    slot->position = position;
    slot->rotation = unit;
    slot->poseStamp = ++gPoseStamp;
    if (scale != slot->scale) {
        slot->scale = scale;
        w.Reshape(*slot);
    }
    const btTransform transform = w.BodyTransform(*slot);
    body->setWorldTransform(transform);
    // A kinematic body keeps its previous pose as the interpolation pose:
    // Bullet derives its velocity from the two, which is how it pushes bodies.
    if (slot->desc.bodyType != BodyType::Kinematic) body->setInterpolationWorldTransform(transform);
    if (slot->desc.bodyType == BodyType::Dynamic) body->activate(true);
    if (slot->inWorld) {
        w.world.updateSingleAabb(body);
        if (fixed) w.WakeAround(*slot);
    }
    w.MarkDirty(id.index);
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Impl& w = *impl_;
    ColliderSlot* slot = w.Find(id);
    if (!slot || slot->enabled == enabled) return;
    if (!enabled) {
        if (w.stepping) {
            w.deferred.push_back({id, false});
            return;
        }
        w.DisableNow(id);
        return;
    }
    slot->enabled = true;
    if (slot->inWorld) return; // a disable still waiting for the step to end
    w.Insert(*slot);
    w.AttachJoints(*slot);
    w.TouchSolids(*slot);
    w.MarkDirty(id.index);
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const ColliderSlot* slot = impl_->Find(id);
    return slot && slot->enabled;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    ColliderSlot* slot = impl_->Find(id);
    if (!slot) return;
    const int clamped = std::clamp(layer, 0, kLayerCount - 1);
    if (clamped == slot->desc.layer) return;
    // Gone from one layer's checks, new in the other's.
    impl_->TouchSolids(*slot);
    slot->desc.layer = clamped;
    impl_->TouchSolids(*slot);
}

void PhysicsWorld::SetListening(ColliderId id, bool listening) {
    ColliderSlot* slot = impl_->Find(id);
    if (!slot || slot->desc.listening == listening) return;
    slot->desc.listening = listening;
    impl_->MarkDirty(id.index);
}

void PhysicsWorld::SetBodyType(ColliderId id, BodyType type) {
    Impl& w = *impl_;
    ColliderSlot* slot = w.Find(id);
    if (!slot || slot->desc.bodyType == type) return;
    if (type == BodyType::Dynamic || slot->desc.bodyType == BodyType::Dynamic) return;
    btRigidBody* body = slot->body.get();
    const bool inWorld = slot->inWorld;
    // Out and in again: the broadphase group and mask only change on insertion.
    if (inWorld) {
        w.world.removeRigidBody(body);
        slot->inWorld = false;
    }
    slot->desc.bodyType = type;
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (type == BodyType::Kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Kinematic bodies never sleep, and a plain activation change cannot undo that.
        body->forceActivationState(ISLAND_SLEEPING);
    }
    body->setCollisionFlags(flags);
    // No pose change yet, so no implied velocity to push anything with.
    body->setInterpolationWorldTransform(body->getWorldTransform());
    if (inWorld) w.Insert(*slot);
    if (type == BodyType::Kinematic && slot->desc.isTrigger) w.ListKinematicTrigger(id.index);
    else slot->resting = false;
    w.TouchSolids(*slot);
    w.MarkDirty(id.index);
}

BodyType PhysicsWorld::GetBodyType(ColliderId id) const {
    const ColliderSlot* slot = impl_->Find(id);
    return slot ? slot->desc.bodyType : BodyType::Static;
}

void PhysicsWorld::SetUseGravity(ColliderId id, bool useGravity) {
    ColliderSlot* slot = impl_->FindDynamic(id);
    if (!slot || slot->desc.useGravity == useGravity) return;
    slot->desc.useGravity = useGravity;
    btRigidBody* body = slot->body.get();
    if (useGravity) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(impl_->world.getGravity());
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    body->activate(true);
}

std::optional<BodyPose> PhysicsWorld::GetPose(ColliderId id) const {
    const ColliderSlot* slot = impl_->Find(id);
    if (!slot) return std::nullopt;
    if (slot->desc.bodyType != BodyType::Dynamic) return BodyPose{slot->position, slot->rotation};
    const btTransform object = slot->body->getWorldTransform() * slot->centerOffset.inverse();
    return BodyPose{ToGlm(object.getOrigin()), glm::normalize(ToGlm(object.getRotation()))};
}

uint64_t PhysicsWorld::PoseStamp(ColliderId id) const {
    const ColliderSlot* slot = impl_->Find(id);
    return slot ? slot->poseStamp : 0;
}

std::optional<BodyVelocity> PhysicsWorld::GetVelocity(ColliderId id) const {
    const ColliderSlot* slot = impl_->Find(id);
    if (!slot) return std::nullopt;
    return BodyVelocity{ToGlm(slot->body->getLinearVelocity()), ToGlm(slot->body->getAngularVelocity())};
}

void PhysicsWorld::SetVelocity(ColliderId id, glm::vec3 linear, glm::vec3 angular) {
    ColliderSlot* slot = impl_->FindDynamic(id);
    if (!slot) return;
    slot->body->setLinearVelocity(ToBt(linear));
    slot->body->setAngularVelocity(ToBt(angular));
    slot->body->activate(true);
}

void PhysicsWorld::AddForce(ColliderId id, glm::vec3 force) {
    ColliderSlot* slot = impl_->FindDynamic(id);
    if (!slot || !slot->inWorld) return;
    slot->body->applyCentralForce(ToBt(force));
    slot->body->activate(true);
}

uint64_t PhysicsWorld::SolidsStamp(LayerMask mask) const {
    uint64_t latest = 0;
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (MaskHasLayer(mask, layer)) latest = std::max(latest, impl_->solidStamps[static_cast<size_t>(layer)]);
    return latest;
}

std::vector<ContactEvent> PhysicsWorld::Step(float fixedDt) {
    Impl& w = *impl_;
    w.SettleWakes();
    w.stepping = true;
    // maxSubSteps 0: exactly one step of fixedDt, no accumulator and no
    // interpolation; the caller's clock owns the fixed step.
    if (fixedDt > 0.0f && std::isfinite(fixedDt)) {
        w.RestKinematicTriggers();
        w.world.stepSimulation(fixedDt, 0, fixedDt);
        ++w.steps;
        w.CountStillSteps();
        if (!w.quickSleepers.empty()) w.HurrySleepers();
    }
    w.stepping = false;
    // Swap first: a removal may cascade into further requests.
    std::vector<Impl::Deferred> deferred;
    deferred.swap(w.deferred);
    for (const Impl::Deferred& request : deferred) {
        if (request.remove) {
            w.RemoveNow(request.id);
        } else {
            w.DisableNow(request.id);
        }
    }
    return w.contacts.Collect(w);
}

} // namespace eng
