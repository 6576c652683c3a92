// Joints: hinge and cone-twist between two dynamic bodies.
#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace eng {

using physics_internal::ColliderSlot;
using physics_internal::JointSlot;
using physics_internal::ToBt;

namespace {

// Bullet's joint frames live in the body's frame, which sits at the collider's
// center; ours are given in the object's frame.
btTransform BodyFrame(const ColliderSlot& slot, const JointFrame& frame) {
    // The centre offset maps body space to object space, so its inverse goes the other way: with a
    // pure offset of (0, 1, 0), an anchor at (0, 1.5, 0) becomes (0, 0.5, 0).
    return slot.centerOffset.inverse() * ToBt(frame.position, glm::normalize(frame.rotation));
}

} // namespace

JointId PhysicsWorld::Impl::AddJoint(std::unique_ptr<btTypedConstraint> constraint, ColliderId a,
                                     ColliderId b) {
    // A freed slot is reused before the array grows. Its generation was already moved on by
    // DestroyJoint, so ids from its earlier use do not match the new joint.
    uint32_t index;
    if (!freeJoints.empty()) {
        index = freeJoints.back();
        freeJoints.pop_back();
    } else {
        index = static_cast<uint32_t>(joints.size());
        joints.emplace_back();
    }
    JointSlot& joint = joints[index];
    joint.alive = true;
    joint.bodyA = a.index;
    joint.bodyB = b.index;
    joint.constraint = std::move(constraint);
    // Both bodies list the joint, so switching either one in or out of the world finds it.
    slots[a.index].joints.push_back(index);
    slots[b.index].joints.push_back(index);
    joint.inWorld = false;
    // Walking one body's list is enough, since AttachJoints looks at both ends. If either body is
    // out of the world, the constraint waits until a later call finds both in.
    AttachJoints(slots[a.index]);
    return {index, joint.generation};
}

void PhysicsWorld::Impl::AttachJoints(ColliderSlot& slot) {
    for (uint32_t index : slot.joints) {
        JointSlot& joint = joints[index];
        if (joint.inWorld) continue;
        if (!slots[joint.bodyA].inWorld || !slots[joint.bodyB].inWorld) continue;
        world.addConstraint(joint.constraint.get(), /*disableCollisionsBetweenLinkedBodies=*/true);
        joint.inWorld = true;
        world.Wake(*slots[joint.bodyA].body);
        world.Wake(*slots[joint.bodyB].body);
    }
}

void PhysicsWorld::Impl::DetachJoints(ColliderSlot& slot) {
    for (uint32_t index : slot.joints) {
        JointSlot& joint = joints[index];
        if (!joint.inWorld) continue;
        world.removeConstraint(joint.constraint.get());
        joint.inWorld = false;
        // The partner left behind must not sleep in the pose the joint held it in.
        world.Wake(*slots[joint.bodyA].body);
        world.Wake(*slots[joint.bodyB].body);
    }
}

void PhysicsWorld::Impl::DestroyJoint(uint32_t index) {
    // The constraint leaves the Bullet world before it is freed, because that world keeps only a
    // raw pointer to it.
    JointSlot& joint = joints[index];
    if (joint.inWorld) world.removeConstraint(joint.constraint.get());
    std::erase(slots[joint.bodyA].joints, index);
    std::erase(slots[joint.bodyB].joints, index);
    joint.constraint.reset();
    joint.alive = false;
    joint.inWorld = false;
    // Generation 0 marks a null id, so a counter that wraps around goes on at 1.
    if (++joint.generation == 0) joint.generation = 1;
    freeJoints.push_back(index);
}

JointId PhysicsWorld::AddHinge(const HingeJointDesc& desc) {
    ColliderSlot* a = impl_->FindDynamic(desc.bodyA);
    ColliderSlot* b = impl_->FindDynamic(desc.bodyB);
    if (!a || !b || a == b) return {};
    auto hinge = std::make_unique<btHingeConstraint>(*a->body, *b->body, BodyFrame(*a, desc.frameA),
                                                     BodyFrame(*b, desc.frameB));
    // Bullet measures the hinge angle the other way round (B's Y axis seen
    // from A's X and Y axes), hence the swapped, negated limits.
    hinge->setLimit(-desc.upperLimit, -desc.lowerLimit);
    return impl_->AddJoint(std::move(hinge), desc.bodyA, desc.bodyB);
}

JointId PhysicsWorld::AddConeTwist(const ConeTwistJointDesc& desc) {
    ColliderSlot* a = impl_->FindDynamic(desc.bodyA);
    ColliderSlot* b = impl_->FindDynamic(desc.bodyB);
    if (!a || !b || a == b) return {};
    auto cone = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, BodyFrame(*a, desc.frameA),
                                                        BodyFrame(*b, desc.frameB));
    // No sign change is needed here as for the hinge: a span reaches equally far to both sides, so
    // 0.5 allows -0.5 to 0.5.
    cone->setLimit(desc.swingSpan1, desc.swingSpan2, desc.twistSpan);
    return impl_->AddJoint(std::move(cone), desc.bodyA, desc.bodyB);
}

void PhysicsWorld::RemoveJoint(JointId id) {
    // Null, out-of-range and outdated ids are ignored, so a joint that was never connected can be
    // removed without a check by the caller.
    if (id.IsNull() || id.index >= impl_->joints.size()) return;
    const JointSlot& joint = impl_->joints[id.index];
    if (!joint.alive || joint.generation != id.generation) return;
    impl_->DestroyJoint(id.index);
}

bool PhysicsWorld::Contains(JointId id) const {
    if (id.IsNull() || id.index >= impl_->joints.size()) return false;
    const JointSlot& joint = impl_->joints[id.index];
    return joint.alive && joint.generation == id.generation;
}

} // namespace eng
