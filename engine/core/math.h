#pragma once
// Rotation helpers in the game's convention: Y up, +Z forward, angles in degrees,
// Euler angles applied Z, then X, then Y (q = Qy * Qx * Qz). +90 about Y turns
// +Z toward +X. Euler angles read back in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);
// Rotation whose +Z looks along forward with +Y as close to up as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// Wraps an angle into [0, 360).
float WrapAngle360(float degrees);
// Wraps an angle into (-180, 180].
float WrapAngle180(float degrees);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

} // namespace eng
