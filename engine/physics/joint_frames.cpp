#include "engine/physics/joint_frames.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace eng {
namespace {

// An orthonormal frame with its X along x and its Z as close to z as allowed.
glm::quat FrameFromAxes(glm::vec3 x, glm::vec3 z) {
    if (glm::length(x) < 1e-6f) x = glm::vec3(1, 0, 0);
    x = glm::normalize(x);
    z = z - x * glm::dot(x, z);
    if (glm::length(z) < 1e-4f) {
        // z was parallel to x (or zero): any perpendicular will do.
        z = std::fabs(x.y) < 0.9f ? glm::cross(x, glm::vec3(0, 1, 0)) : glm::cross(x, glm::vec3(1, 0, 0));
    }
    z = glm::normalize(z);
    const glm::vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}

} // namespace

JointFrame InverseFrame(const JointFrame& f) {
    const glm::quat inv = glm::inverse(glm::normalize(f.rotation));
    return {inv * -f.position, inv};
}

JointFrame ComposeFrames(const JointFrame& a, const JointFrame& b) {
    return {a.position + a.rotation * b.position, glm::normalize(a.rotation * b.rotation)};
}

glm::quat HingeFrameRotation(glm::vec3 axis) {
    const glm::vec3 z = glm::length(axis) < 1e-6f ? glm::vec3(0, 0, 1) : glm::normalize(axis);
    const glm::vec3 helper = std::fabs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return FrameFromAxes(glm::cross(helper, z), z);
}

glm::quat ConeTwistFrameRotation(glm::vec3 twistAxis, glm::vec3 swingAxis) {
    return FrameFromAxes(twistAxis, swingAxis);
}

} // namespace eng
