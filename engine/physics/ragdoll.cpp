#include "engine/physics/ragdoll.h"

#include "engine/physics/joint_frames.h"
#include "engine/physics/physics_world.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265f;

RagdollBodyDesc Body(const char* name, ColliderShape shape, glm::vec3 position, float mass) {
    RagdollBodyDesc body;
    body.name = name;
    body.collider.shape = shape;
    body.collider.bodyType = BodyType::Dynamic;
    body.collider.mass = mass;
    // Grippy limbs catch on the floor and flick against their joint limits;
    // moderate friction and strong angular damping let a limp body lie still.
    body.collider.friction = 0.5f;
    body.collider.linearDamping = 0.05f;
    body.collider.angularDamping = 0.85f;
    body.position = position;
    return body;
}

RagdollBodyDesc BoxBody(const char* name, glm::vec3 position, glm::vec3 size, float mass) {
    RagdollBodyDesc body = Body(name, ColliderShape::Box, position, mass);
    body.collider.size = size;
    return body;
}

RagdollBodyDesc SphereBody(const char* name, glm::vec3 position, float radius, float mass) {
    RagdollBodyDesc body = Body(name, ColliderShape::Sphere, position, mass);
    body.collider.radius = radius;
    return body;
}

// Capsules run along local Y; a limb lying along X turns a quarter about Z.
RagdollBodyDesc CapsuleBody(const char* name, glm::vec3 position, float radius, float height, float mass,
                            bool alongX = false) {
    RagdollBodyDesc body = Body(name, ColliderShape::Capsule, position, mass);
    body.collider.radius = radius;
    body.collider.height = height;
    if (alongX) body.rotation = glm::angleAxis(kPi * 0.5f, glm::vec3(0, 0, 1));
    return body;
}

RagdollJointDesc Hinge(int a, int b, glm::vec3 anchor, glm::vec3 axis, float lower, float upper) {
    RagdollJointDesc joint;
    joint.kind = RagdollJointKind::Hinge;
    joint.bodyA = a;
    joint.bodyB = b;
    joint.anchor = anchor;
    joint.axis = axis;
    joint.lowerLimit = lower;
    joint.upperLimit = upper;
    return joint;
}

RagdollJointDesc Cone(int a, int b, glm::vec3 anchor, glm::vec3 twistAxis, glm::vec3 swingAxis, float swing1,
                      float swing2, float twist) {
    RagdollJointDesc joint;
    joint.kind = RagdollJointKind::ConeTwist;
    joint.bodyA = a;
    joint.bodyB = b;
    joint.anchor = anchor;
    joint.axis = twistAxis;
    joint.swingAxis = swingAxis;
    joint.swingSpan1 = swing1;
    joint.swingSpan2 = swing2;
    joint.twistSpan = twist;
    return joint;
}

} // namespace

RagdollDesc HumanoidRagdoll(float height) {
    // Laid out for 1.8 units standing; everything scales with `height`.
    // Masses stay as they are: only their ratios matter for a limp fall.
    const float s = height / 1.8f;
    const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    enum : int { Pelvis, Torso, Head, LUpperArm, LLowerArm, RUpperArm, RLowerArm,
                 LUpperLeg, LLowerLeg, RUpperLeg, RLowerLeg };
    RagdollDesc d;
    d.bodies = {
        BoxBody("pelvis", glm::vec3(0, 1.02f, 0) * s, glm::vec3(0.34f, 0.22f, 0.20f) * s, 8.0f),
        BoxBody("torso", glm::vec3(0, 1.35f, 0) * s, glm::vec3(0.36f, 0.44f, 0.22f) * s, 12.0f),
        SphereBody("head", glm::vec3(0, 1.69f, 0) * s, 0.11f * s, 4.0f),
        CapsuleBody("leftUpperArm", glm::vec3(0.34f, 1.5f, 0) * s, 0.05f * s, 0.30f * s, 2.0f, true),
        CapsuleBody("leftLowerArm", glm::vec3(0.63f, 1.5f, 0) * s, 0.045f * s, 0.28f * s, 1.5f, true),
        CapsuleBody("rightUpperArm", glm::vec3(-0.34f, 1.5f, 0) * s, 0.05f * s, 0.30f * s, 2.0f, true),
        CapsuleBody("rightLowerArm", glm::vec3(-0.63f, 1.5f, 0) * s, 0.045f * s, 0.28f * s, 1.5f, true),
        CapsuleBody("leftUpperLeg", glm::vec3(0.12f, 0.725f, 0) * s, 0.07f * s, 0.45f * s, 6.0f),
        CapsuleBody("leftLowerLeg", glm::vec3(0.12f, 0.25f, 0) * s, 0.055f * s, 0.50f * s, 3.5f),
        CapsuleBody("rightUpperLeg", glm::vec3(-0.12f, 0.725f, 0) * s, 0.07f * s, 0.45f * s, 6.0f),
        CapsuleBody("rightLowerLeg", glm::vec3(-0.12f, 0.25f, 0) * s, 0.055f * s, 0.50f * s, 3.5f),
    };
    // Signs: the character faces +Z, its left is +X. Spine and knees turn about
    // +X (torso forward, shins backward); elbows bend the forearms forward.
    // Every cone-twist has its twist locked: a free twist limit switches on and
    // off from step to step while a limb rests against it, and the limb never
    // comes to rest. Swings stay well inside a quarter turn for the same reason.
    d.joints = {
        Hinge(Pelvis, Torso, glm::vec3(0, 1.13f, 0) * s, X, -0.5f, 1.2f),
        Cone(Torso, Head, glm::vec3(0, 1.58f, 0) * s, Y, X, 0.42f, 0.42f, 0.0f),
        Cone(Torso, LUpperArm, glm::vec3(0.19f, 1.5f, 0) * s, X, Z, 0.9f, 0.9f, 0.0f),
        Hinge(LUpperArm, LLowerArm, glm::vec3(0.49f, 1.5f, 0) * s, -Y, 0.0f, 2.3f),
        Cone(Torso, RUpperArm, glm::vec3(-0.19f, 1.5f, 0) * s, -X, Z, 0.9f, 0.9f, 0.0f),
        Hinge(RUpperArm, RLowerArm, glm::vec3(-0.49f, 1.5f, 0) * s, Y, 0.0f, 2.3f),
        Cone(Pelvis, LUpperLeg, glm::vec3(0.12f, 0.95f, 0) * s, -Y, X, 0.84f, 0.35f, 0.0f),
        Hinge(LUpperLeg, LLowerLeg, glm::vec3(0.12f, 0.5f, 0) * s, X, 0.0f, 2.3f),
        Cone(Pelvis, RUpperLeg, glm::vec3(-0.12f, 0.95f, 0) * s, -Y, X, 0.84f, 0.35f, 0.0f),
        Hinge(RUpperLeg, RLowerLeg, glm::vec3(-0.12f, 0.5f, 0) * s, X, 0.0f, 2.3f),
    };
    return d;
}

Ragdoll SpawnRagdoll(PhysicsWorld& world, const RagdollDesc& desc, glm::vec3 rootPosition,
                     glm::quat rootRotation, int layer, uint64_t userDataBase) {
    const JointFrame root{rootPosition, glm::normalize(rootRotation)};
    Ragdoll ragdoll;
    ragdoll.bodies.reserve(desc.bodies.size());
    for (size_t i = 0; i < desc.bodies.size(); ++i) {
        const RagdollBodyDesc& body = desc.bodies[i];
        ColliderDesc collider = body.collider;
        collider.bodyType = BodyType::Dynamic;
        collider.isTrigger = false;
        collider.layer = layer;
        collider.userData = userDataBase + i;
        const JointFrame pose = ComposeFrames(root, RagdollBodyFrame(body));
        ragdoll.bodies.push_back(world.Add(collider, pose.position, pose.rotation));
    }
    const int count = static_cast<int>(desc.bodies.size());
    for (const RagdollJointDesc& joint : desc.joints) {
        if (joint.bodyA < 0 || joint.bodyA >= count || joint.bodyB < 0 || joint.bodyB >= count) continue;
        // The joint frames only depend on the layout, not on where it is spawned.
        const JointFrame anchor = RagdollJointFrame(joint);
        const JointFrame inA = FrameInBody(RagdollBodyFrame(desc.bodies[joint.bodyA]), anchor);
        const JointFrame inB = FrameInBody(RagdollBodyFrame(desc.bodies[joint.bodyB]), anchor);
        JointId id;
        if (joint.kind == RagdollJointKind::Hinge) {
            HingeJointDesc hinge;
            hinge.bodyA = ragdoll.bodies[joint.bodyA];
            hinge.bodyB = ragdoll.bodies[joint.bodyB];
            hinge.frameA = inA;
            hinge.frameB = inB;
            hinge.lowerLimit = joint.lowerLimit;
            hinge.upperLimit = joint.upperLimit;
            id = world.AddHinge(hinge);
        } else {
            ConeTwistJointDesc cone;
            cone.bodyA = ragdoll.bodies[joint.bodyA];
            cone.bodyB = ragdoll.bodies[joint.bodyB];
            cone.frameA = inA;
            cone.frameB = inB;
            cone.swingSpan1 = joint.swingSpan1;
            cone.swingSpan2 = joint.swingSpan2;
            cone.twistSpan = joint.twistSpan;
            id = world.AddConeTwist(cone);
        }
        ragdoll.joints.push_back(id);
    }
    return ragdoll;
}

JointFrame RagdollBodyFrame(const RagdollBodyDesc& body) {
    return {body.position, glm::normalize(body.rotation)};
}

JointFrame RagdollJointFrame(const RagdollJointDesc& joint) {
    const glm::quat rotation = joint.kind == RagdollJointKind::Hinge
                                   ? HingeFrameRotation(joint.axis)
                                   : ConeTwistFrameRotation(joint.axis, joint.swingAxis);
    return {joint.anchor, rotation};
}

void RemoveRagdoll(PhysicsWorld& world, const Ragdoll& ragdoll) {
    // Removing a body takes its joints with it.
    for (ColliderId body : ragdoll.bodies) world.Remove(body);
}

} // namespace eng
