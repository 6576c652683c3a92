#include "engine/render/camera_math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

glm::mat4 ViewMatrix(const CameraView& camera) {
    // Camera-local axes are right (+X), up (+Y) and forward (+Z). Flipping Z
    // gives GL's right-handed eye space looking down -Z with +X still on the right.
    glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 ProjectionMatrix(const CameraView& camera, float aspect) {
    return glm::perspective(glm::radians(camera.fovYDegrees), aspect > 0.0f ? aspect : 1.0f,
                            camera.nearPlane, camera.farPlane);
}

glm::vec3 WorldToScreen(const CameraView& camera, glm::ivec2 drawableSize, const glm::vec3& world) {
    float aspect = drawableSize.y > 0 ? float(drawableSize.x) / float(drawableSize.y) : 1.0f;
    glm::vec4 clip = ViewProjection(camera, aspect) * glm::vec4(world, 1.0f);
    if (clip.w <= 0.0f) return {0.0f, 0.0f, -1.0f};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(drawableSize.x), (ndc.y * 0.5f + 0.5f) * float(drawableSize.y),
            ndc.z * 0.5f + 0.5f};
}

} // namespace eng
