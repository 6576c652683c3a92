#include "engine/render/shadow_fit.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

ShadowFit FitShadow(const CameraView& camera, float aspect, const Environment& env, int mapSize) {
    float nearD = camera.nearPlane;
    float farD = std::clamp(env.shadowDistance, nearD + 0.01f, camera.farPlane);
    float tanY = std::tan(glm::radians(camera.fovYDegrees) * 0.5f);
    float tanX = tanY * aspect;
    // Bounding sphere of the frustum slice in camera space, centred on the
    // view axis: the point on the axis equidistant from the near and far corners.
    float k2 = tanX * tanX + tanY * tanY;
    float center = std::clamp(0.5f * (nearD + farD) * (1.0f + k2), nearD, farD);
    float farCorner2 = (farD - center) * (farD - center) + farD * farD * k2;
    float nearCorner2 = (center - nearD) * (center - nearD) + nearD * nearD * k2;
    float radius = std::sqrt(std::max(farCorner2, nearCorner2));
    // Rounding the radius keeps float noise from resizing the box frame to frame.
    radius = std::ceil(radius * 16.0f) / 16.0f;

    glm::vec3 forward = camera.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 sphereCenter = camera.position + forward * center;

    glm::vec3 dir = glm::length(env.lightDirection) > 0.0f ? glm::normalize(env.lightDirection) : glm::vec3(0, -1, 0);
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Casters up to this far outside the sphere, toward the light, still throw shadows into it.
    float pullBack = radius + 50.0f;
    glm::mat4 view = glm::lookAt(glm::vec3(0.0f) - dir, glm::vec3(0.0f), up);

    float texel = 2.0f * radius / float(std::max(mapSize, 1));
    glm::vec3 lightSpace = glm::vec3(view * glm::vec4(sphereCenter, 1.0f));
    lightSpace.x = std::floor(lightSpace.x / texel) * texel;
    lightSpace.y = std::floor(lightSpace.y / texel) * texel;

    // Orthographic box in light space around the snapped centre; the view
    // looks down -Z, so depth runs from in front of the sphere to behind it.
    glm::mat4 proj = glm::ortho(lightSpace.x - radius, lightSpace.x + radius, lightSpace.y - radius,
                                lightSpace.y + radius, -lightSpace.z - pullBack, -lightSpace.z + radius);
    return {proj * view, texel, dir, pullBack + radius};
}

} // namespace eng
