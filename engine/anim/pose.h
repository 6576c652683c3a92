#pragma once
// The joints that procedural clips drive, found by name among the children
// (at any depth) of the Animator's object, and one pose of them.
//
// Rig convention: the character faces +Z with Y up; every limb joint sits at
// its pivot (shoulder, elbow, hip, knee) with the limb hanging along -Y in the
// rest pose. A pose is added to the rest pose the joints had when the animator
// first found them: Euler degrees on each joint's local rotation (the game's
// Z, X, Y order), and a local position offset of the hips.
#include <array>
#include <string_view>

#include <glm/vec3.hpp>

namespace eng {

enum class BodyJoint : int { Hips, Spine, Head, ArmL, ArmR, ForearmL, ForearmR, LegL, LegR, ShinL, ShinR, Count };
constexpr int kJointCount = static_cast<int>(BodyJoint::Count);

// "Hips", "Spine", ... as the children are named.
std::string_view JointName(BodyJoint j);

struct Pose {
    std::array<glm::vec3, kJointCount> rotation{}; // Euler degrees over the rest pose
    glm::vec3 hipsOffset{0.0f};

    glm::vec3& operator[](BodyJoint j) { return rotation[static_cast<int>(j)]; }
    const glm::vec3& operator[](BodyJoint j) const { return rotation[static_cast<int>(j)]; }
};

// a + (b - a) * t, joint by joint.
Pose Mix(const Pose& a, const Pose& b, float t);

} // namespace eng
