/*
 * Builds a ragdoll layout as a tree of scene objects in three passes: pick at most one parent and
 * one joint per body, create the objects parents first, then add the joints once both Rigidbodies
 * exist. Layout frames are in root space, so each is re-expressed on the way: relative to the
 * parent body for transforms, relative to body B for joints. A joint that the first pass does not
 * pick is not built.
 */
#include "engine/physics/ragdoll_builder.h"

#include <glm/trigonometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/joint_frames.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"

namespace eng {
namespace {

Collider& AddCollider(Object& o, const ColliderDesc& d) {
    Collider* c = nullptr;
    switch (d.shape) {
    case ColliderShape::Box: {
        auto& box = o.AddComponent<BoxCollider>();
        box.size = d.size;
        c = &box;
        break;
    }
    case ColliderShape::Sphere: {
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.radius = d.radius;
        c = &sphere;
        break;
    }
    case ColliderShape::Capsule: {
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.radius = d.radius;
        capsule.height = d.height;
        c = &capsule;
        break;
    }
    }
    c->center = d.center;
    c->friction = d.friction;
    c->bounciness = d.restitution;
    return *c;
}

// The joint lives on body B and connects to body A; anchor and axes go into
// B's space.
void AddJoint(Object& b, Rigidbody& a, const RagdollJointDesc& d, const JointFrame& bFrame) {
    const JointFrame toB = InverseFrame(bFrame);
    // A point takes the inverse frame's rotation and offset, the axes below only its rotation. An
    // unrotated lower leg at (0.12, 0.25, 0) with its knee at (0.12, 0.5, 0) gets the anchor (0,
    // 0.25, 0).
    const glm::vec3 anchor = toB.position + toB.rotation * d.anchor;
    const glm::vec3 axis = toB.rotation * d.axis;
    if (d.kind == RagdollJointKind::Hinge) {
        auto& hinge = b.AddComponent<HingeJoint>();
        hinge.connectedBody = &a;
        hinge.anchor = anchor;
        hinge.axis = axis;
        // The layout holds radians, the components take degrees: 2.3 becomes about 131.8.
        hinge.lowerLimit = glm::degrees(d.lowerLimit);
        hinge.upperLimit = glm::degrees(d.upperLimit);
        return;
    }
    auto& cone = b.AddComponent<ConeTwistJoint>();
    cone.connectedBody = &a;
    cone.anchor = anchor;
    cone.axis = axis;
    cone.swingAxis = toB.rotation * d.swingAxis;
    cone.swingSpan1 = glm::degrees(d.swingSpan1);
    cone.swingSpan2 = glm::degrees(d.swingSpan2);
    cone.twistSpan = glm::degrees(d.twistSpan);
}

} // namespace

Object* BuildRagdoll(World& world, Object* parent, const RagdollDesc& desc) {
    const int count = static_cast<int>(desc.bodies.size());
    if (count == 0) return nullptr;
    auto valid = [count](int i) { return i >= 0 && i < count; };

    // A body's parent body is the A side of the first joint that has it as B,
    // unless that would close a loop.
    std::vector<int> parentOf(count, -1);
    std::vector<int> jointOf(count, -1);
    auto isAncestor = [&](int maybe, int of) {
        // This walk ends because a link that would close a loop is refused before it is stored.
        for (int i = of; i >= 0; i = parentOf[i])
            if (i == maybe) return true;
        return false;
    };
    for (int j = 0; j < static_cast<int>(desc.joints.size()); ++j) {
        const RagdollJointDesc& joint = desc.joints[j];
        if (!valid(joint.bodyA) || !valid(joint.bodyB) || joint.bodyA == joint.bodyB) continue;
        // The first usable joint wins a body. With joints 0-1, 1-2 and 2-0, the last is dropped,
        // since 0 is already an ancestor of 2.
        if (jointOf[joint.bodyB] >= 0 || isAncestor(joint.bodyB, joint.bodyA)) continue;
        parentOf[joint.bodyB] = joint.bodyA;
        jointOf[joint.bodyB] = j;
    }

    // Parents first: a body's object can only be made under one that exists.
    std::vector<Object*> objects(count, nullptr);
    std::vector<Rigidbody*> bodies(count, nullptr);
    const int layer = parent ? parent->layer() : kDefaultLayer;
    // Sweeps repeat until every body is made, so a child may be listed before its parent. Without
    // loops each sweep makes at least one; HumanoidRagdoll lists parents first and needs only one.
    for (int made = 0; made < count;) {
        for (int i = 0; i < count; ++i) {
            if (objects[i] || (parentOf[i] >= 0 && !objects[parentOf[i]])) continue;
            const RagdollBodyDesc& body = desc.bodies[i];
            const JointFrame frame = RagdollBodyFrame(body);
            Object* under = parentOf[i] >= 0 ? objects[parentOf[i]] : parent;
            Object* o = world.CreateObject(body.name, under);
            o->SetLayer(layer);
            const JointFrame local =
                parentOf[i] >= 0 ? FrameInBody(RagdollBodyFrame(desc.bodies[parentOf[i]]), frame) : frame;
            o->transform().SetLocalPosition(local.position);
            o->transform().SetLocalRotation(local.rotation);
            auto& rb = o->AddComponent<Rigidbody>();
            rb.mass = body.collider.mass;
            rb.drag = body.collider.linearDamping;
            rb.angularDrag = body.collider.angularDamping;
            rb.useGravity = body.collider.useGravity;
            AddCollider(*o, body.collider);
            objects[i] = o;
            // Kept for the joint pass and then as connectedBody, so the component must stay at
            // this address.
            bodies[i] = &rb;
            ++made;
        }
    }
    for (int i = 0; i < count; ++i) {
        // Bodies without a joint are roots, placed directly under the given parent; for the others
        // parentOf is set too.
        if (jointOf[i] < 0) continue;
        AddJoint(*objects[i], *bodies[parentOf[i]], desc.joints[jointOf[i]], RagdollBodyFrame(desc.bodies[i]));
    }
    return objects[0];
}

} // namespace eng
