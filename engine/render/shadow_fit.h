#pragma once
// Places the directional light's shadow box around the part of the camera's
// view that gets shadows.
#include "engine/render/frame_data.h"

#include <glm/mat4x4.hpp>

namespace eng {

struct ShadowFit {
    glm::mat4 viewProj{1.0f};   // world to the light's clip space
    float texelWorldSize = 0.0f; // metres covered by one shadow-map texel
    glm::vec3 lightDirection{0.0f}; // unit, the way the light travels
    float depth = 0.0f;             // metres from the box's light side to its far side
};

// The box encloses a sphere around the view from the near plane to
// shadowDistance. The sphere's size depends only on the lens, so it does not
// breathe as the camera turns, and its centre moves in whole texels, so shadow
// edges do not crawl as the camera moves.
ShadowFit FitShadow(const CameraView& camera, float aspect, const Environment& env, int mapSize);

} // namespace eng
