#pragma once
// The framebuffer a scaled-down 3D scene is drawn into (scene_scale.h):
// colour and depth at the scene's size, made again when the size changes.
// The renderer stretches its colour over the window's framebuffer before
// the interface is drawn there.
#include "engine/render/gl_headers.h"

#include <glm/vec2.hpp>

#include <string>

namespace eng {

class GlSceneTarget {
public:
    GlSceneTarget() = default;
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;
    ~GlSceneTarget();

    // Makes the framebuffer at `size` unless it already has it. False with a
    // message when the driver refuses it; the framebuffer binding is left as it was.
    bool Ensure(glm::ivec2 size, std::string& error);
    GLuint Framebuffer() const { return framebuffer_; }

private:
    void Release();

    glm::ivec2 size_{0, 0};
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
};

} // namespace eng
