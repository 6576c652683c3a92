#pragma once
// View and projection for the game's left-handed, Y-up world. GL clip space is
// right-handed, so the view flips the camera's forward axis; that mirror turns
// every triangle's screen winding around, which is why the GL renderer treats
// clockwise triangles as front faces in camera passes.
#include "engine/render/frame_data.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {

glm::mat4 ViewMatrix(const CameraView& camera);
glm::mat4 ProjectionMatrix(const CameraView& camera, float aspect);
inline glm::mat4 ViewProjection(const CameraView& camera, float aspect) {
    return ProjectionMatrix(camera, aspect) * ViewMatrix(camera);
}

// Framebuffer pixel (origin bottom-left) and depth in 0..1 of a world point;
// z < 0 or > 1 means the point is outside the near/far range.
glm::vec3 WorldToScreen(const CameraView& camera, glm::ivec2 drawableSize, const glm::vec3& world);

} // namespace eng
