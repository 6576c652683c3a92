#pragma once
// The pass for FrameData::worldQuads (world-space text): after the
// transparent items, far to near, depth-tested against the scene without
// writing depth, premultiplied blending like the 2D pass; fog and the
// vignette apply as they do to the scene, so a label far down the track
// fades like the track does. One draw per quad: labels are few.
#include "engine/render/frame_data.h"
#include "engine/render/gl_program.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace eng {

class GlTextureStore;

// The vignette's uniforms as the scene, sky and world-quad shaders read them
// (shaders::kVignetteLibrary).
void SetVignetteUniforms(GLint params, GLint color, const Environment& env, glm::ivec2 size);

class GlWorldQuadPass {
public:
    GlWorldQuadPass() = default;
    GlWorldQuadPass(const GlWorldQuadPass&) = delete;
    GlWorldQuadPass& operator=(const GlWorldQuadPass&) = delete;
    ~GlWorldQuadPass();

    bool Init(bool desktopGl, std::string& error);
    // Returns the draw calls made.
    int Draw(const FrameData& frame, const glm::mat4& viewProj, glm::ivec2 size, const GlTextureStore& textures);

private:
    GlProgram program_;
    GLint viewProj_ = -1, model_ = -1, tint_ = -1, texture_ = -1, fogColor_ = -1, fog_ = -1, camera_ = -1;
    GLint vignette_ = -1, vignetteColor_ = -1;
    GLuint vao_ = 0, buffer_ = 0;
    std::vector<std::pair<float, size_t>> order_; // depth, quad index
};

} // namespace eng
