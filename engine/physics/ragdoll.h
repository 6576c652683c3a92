#pragma once
// A ragdoll as data: bodies and joints laid out in the ragdoll's own root space
// (standing pose, Y up, facing +Z, feet at the origin), spawned into a world at
// any root pose. The game swaps its character for one of these on a lost level.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/physics/collider_desc.h"
#include "engine/physics/joint_desc.h"
#include "engine/physics/physics_ids.h"

namespace eng {

class PhysicsWorld;

struct RagdollBodyDesc {
    std::string name;
    ColliderDesc collider;       // spawned as a dynamic body whatever its bodyType says
    glm::vec3 position{0.0f};    // root space
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class RagdollJointKind : uint8_t { Hinge, ConeTwist };

// One anchor shared by both bodies, so the joint starts exactly at rest. The
// limits follow HingeJointDesc and ConeTwistJointDesc: a hinge turns about
// `axis` (B relative to A, right-handed); a cone-twist twists about `axis` and
// swings by swingSpan1 about `swingAxis`, by swingSpan2 about the third axis.
struct RagdollJointDesc {
    RagdollJointKind kind = RagdollJointKind::Hinge;
    int bodyA = 0; // indices into RagdollDesc::bodies
    int bodyB = 0;
    glm::vec3 anchor{0.0f};              // root space
    glm::vec3 axis{1.0f, 0.0f, 0.0f};    // root space
    glm::vec3 swingAxis{0.0f, 0.0f, 1.0f};
    float lowerLimit = 0.0f;
    float upperLimit = 0.0f;
    float swingSpan1 = 0.0f;
    float swingSpan2 = 0.0f;
    float twistSpan = 0.0f;
};

struct RagdollDesc {
    std::vector<RagdollBodyDesc> bodies;
    std::vector<RagdollJointDesc> joints;
};

struct Ragdoll {
    std::vector<ColliderId> bodies; // in RagdollDesc::bodies order
    std::vector<JointId> joints;
};

// Eleven bodies: pelvis, torso, head, upper and lower arms and legs, with
// hinges at spine, elbows and knees and cone-twists at neck, shoulders and hips.
RagdollDesc HumanoidRagdoll(float height = 1.8f);

// Where a body and a joint's frame sit in root space (a hinge's frame turns
// about its Z, a cone-twist's twists about its X).
JointFrame RagdollBodyFrame(const RagdollBodyDesc& body);
JointFrame RagdollJointFrame(const RagdollJointDesc& joint);

// Straight into a physics world, no scene objects (BuildRagdoll in
// ragdoll_builder.h makes the scene objects). Every body gets `layer` and
// userData = userDataBase + its index.
Ragdoll SpawnRagdoll(PhysicsWorld& world, const RagdollDesc& desc, glm::vec3 rootPosition,
                     glm::quat rootRotation, int layer = 0, uint64_t userDataBase = 0);
void RemoveRagdoll(PhysicsWorld& world, const Ragdoll& ragdoll);

} // namespace eng
