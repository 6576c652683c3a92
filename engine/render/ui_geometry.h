#pragma once
// Triangles for the 2D pass. Fills are cut on the CPU, so a half-filled gauge
// is geometry, not a shader trick, and every quad shares one simple shader.
#include "engine/render/frame_data.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <cstdint>
#include <vector>

namespace eng {

struct UiVertex {
    glm::vec2 position; // framebuffer pixels, bottom-left origin
    glm::vec2 uv;       // texture coordinates as uploaded (t = 0 is the image's top row)
    glm::vec4 color;
};

// Consecutive quads with the same texture share a batch; order is kept.
struct UiBatch {
    TextureId texture = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // The most of the texture's width and height one pixel spans in any of
    // the batch's quads (times the texture's size: texels a pixel spans).
    // Infinite where a quad is turned, whose texels run across the pixels.
    glm::vec2 uvPerPixel{0.0f};
};

// The part of the unit square [0,1]^2 that a fill keeps, as a triangle list.
// Empty when nothing is filled.
void FillTriangles(const UiQuad& quad, std::vector<glm::vec2>& out);

void BuildUiGeometry(const std::vector<UiQuad>& quads, std::vector<UiVertex>& vertices, std::vector<UiBatch>& batches);

} // namespace eng
