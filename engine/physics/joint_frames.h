#pragma once
// Joint frames built from an anchor and axes: how the ragdoll layout and the
// joint components turn "turns about this axis" into the frames a hinge or a
// cone-twist wants. Both bodies get the same world frame at creation, so a
// joint always starts at rest.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/joint_desc.h"

namespace eng {

JointFrame InverseFrame(const JointFrame& f);
JointFrame ComposeFrames(const JointFrame& a, const JointFrame& b);
// a frame given in world space, seen from a body at `pose`
inline JointFrame FrameInBody(const JointFrame& body, const JointFrame& world) {
    return ComposeFrames(InverseFrame(body), world);
}

// A hinge turns about its frame's Z axis.
glm::quat HingeFrameRotation(glm::vec3 axis);
// A cone-twist twists about its frame's X axis; swingSpan1 swings about the
// frame's Z axis, which is swingAxis made perpendicular to the twist axis.
glm::quat ConeTwistFrameRotation(glm::vec3 twistAxis, glm::vec3 swingAxis);

} // namespace eng
