#pragma once
// The framebuffer a scaled-down 3D scene is drawn into (scene_scale.h):
// a colour texture and a depth buffer at the scene's size, made again when
// the size changes, and the pass that stretches the colour over the
// window's framebuffer before the interface is drawn there. The stretch is
// one triangle over the screen whose fragments only read the texture:
// llvmpipe's own blit (glBlitFramebuffer), tried first, cost a frame about
// as much as the lit scene it stretched.
#include "engine/render/gl_headers.h"
#include "engine/render/gl_program.h"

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
    // Draws the colour over the whole of the framebuffer bound now, filtered.
    // Leaves depth test, culling and blending off and its own program bound.
    void Stretch(GLuint emptyVao);
    // The stretch's program; made with the renderer's others.
    bool Init(bool desktopGl, std::string& error);

private:
    void Release();

    glm::ivec2 size_{0, 0};
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    GlProgram stretch_;
    GLint stretchTexture_ = -1;
};

} // namespace eng
