/*
 * Connects joint components to their world's PhysicsSystem and turns their settings into
 * physics-world joints. Enabling joins the system if the world has one; disabling or destruction
 * leaves it if joined. LocalFrame places the joint on its own body, and Make packs both bodies'
 * frames and the limits, converted to radians, into a descriptor for the PhysicsWorld.
 */
#include "engine/physics/joint.h"

#include <algorithm>
#include <glm/trigonometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/joint_frames.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"

namespace eng {

Joint::~Joint() {
    if (system_) system_->Leave(*this);
}

void Joint::OnEnable() {
    if (PhysicsSystem* physics = PhysicsSystem::Find(world())) physics->Join(*this);
}

void Joint::OnDisable() {
    if (system_) system_->Leave(*this);
}

// The physics world's hinge and cone-twist take "A" as the reference body:
// that is connectedBody, so that the angles are this body's.
JointId HingeJoint::Make(PhysicsWorld& world, ColliderId self, ColliderId connected, const JointFrame& selfFrame,
                         const JointFrame& connectedFrame) const {
    HingeJointDesc desc;
    desc.bodyA = connected;
    desc.bodyB = self;
    desc.frameA = connectedFrame;
    desc.frameB = selfFrame;
    // Limits entered the wrong way round are put in order, since the descriptor needs lower <=
    // upper: 90 and -45 become about -0.785 and 1.571.
    desc.lowerLimit = glm::radians(std::min(lowerLimit, upperLimit));
    desc.upperLimit = glm::radians(std::max(lowerLimit, upperLimit));
    return world.AddHinge(desc);
}

JointFrame HingeJoint::LocalFrame(glm::vec3 scaledAnchor) const {
    return {scaledAnchor, HingeFrameRotation(axis)};
}

JointId ConeTwistJoint::Make(PhysicsWorld& world, ColliderId self, ColliderId connected,
                             const JointFrame& selfFrame, const JointFrame& connectedFrame) const {
    ConeTwistJointDesc desc;
    desc.bodyA = connected;
    desc.bodyB = self;
    desc.frameA = connectedFrame;
    desc.frameB = selfFrame;
    desc.swingSpan1 = glm::radians(swingSpan1);
    desc.swingSpan2 = glm::radians(swingSpan2);
    desc.twistSpan = glm::radians(twistSpan);
    return world.AddConeTwist(desc);
}

JointFrame ConeTwistJoint::LocalFrame(glm::vec3 scaledAnchor) const {
    // axis becomes the frame's X and swingAxis, made perpendicular to it, the Z that swingSpan1
    // turns about.
    return {scaledAnchor, ConeTwistFrameRotation(axis, swingAxis)};
}

} // namespace eng
