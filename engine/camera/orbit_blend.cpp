#include "engine/camera/orbit_blend.h"

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/math.h"

namespace eng {

bool OrbitBlend(const CameraView& from, glm::vec3 fromAim, const CameraView& to, glm::vec3 toAim, float s,
                CameraView& out) {
    const glm::vec3 a = from.position - fromAim;
    const glm::vec3 b = to.position - toAim;
    const float ra = std::hypot(a.x, a.z);
    const float rb = std::hypot(b.x, b.z);
    constexpr float kMinRadius = 1e-3f;
    if (ra < kMinRadius || rb < kMinRadius) return false;

    const float ya = std::atan2(a.x, a.z);
    float turn = std::atan2(b.x, b.z) - ya;
    // The shorter way round; exactly opposite headings go the positive way.
    if (turn > glm::pi<float>()) turn -= glm::two_pi<float>();
    if (turn <= -glm::pi<float>()) turn += glm::two_pi<float>();
    const float yaw = ya + turn * s;
    const float radius = ra + (rb - ra) * s;
    const float height = a.y + (b.y - a.y) * s;
    // The aim moves over late: while the camera swings round, it keeps
    // looking where the old rig looked (near what both rigs frame), and only
    // then lifts its eye to the new aim.
    const glm::vec3 aim = glm::mix(fromAim, toAim, s * s * s);

    out = to;
    out.position = aim + glm::vec3(std::sin(yaw) * radius, height, std::cos(yaw) * radius);
    out.rotation = LookRotation(aim - out.position);
    out.fovYDegrees = from.fovYDegrees + (to.fovYDegrees - from.fovYDegrees) * s;
    return true;
}

} // namespace eng
