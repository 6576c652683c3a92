/*
 * Owns the offscreen framebuffer and the program that draws its colour texture over another
 * framebuffer. Init builds the program once, while Ensure builds or keeps the attachments, so both
 * must have succeeded before Stretch. The texture and depth buffer are always replaced together,
 * and a framebuffer id of 0 means there is nothing to draw into yet.
 */
#include "engine/render/gl_scene_target.h"

#include <cstdio>

namespace eng {
namespace {

// Needs no vertex buffer. Ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), a
// triangle that covers the whole clip square; vUv runs to 2 at the far corners, so it goes from 0
// to 1 over the visible part.
const char* const kStretchVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = texture(uScene, vUv); }
)";

} // namespace

GlSceneTarget::~GlSceneTarget() { Release(); }

bool GlSceneTarget::Init(bool desktopGl, std::string& error) {
    if (!stretch_.Build("scene stretch", kStretchVertex, kStretchFragment, desktopGl, error)) return false;
    stretchTexture_ = stretch_.Uniform("uScene");
    return true;
}

// Fills the current viewport, which the caller sets beforehand. The vertex array carries no
// attributes, but core profiles refuse to draw without one bound.
void GlSceneTarget::Stretch(GLuint emptyVao) {
    stretch_.Use();
    glUniform1i(stretchTexture_, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlSceneTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed ids make a second call harmless and make the next Ensure build afresh.
    framebuffer_ = color_ = depth_ = 0;
    size_ = {0, 0};
}

bool GlSceneTarget::Ensure(glm::ivec2 size, std::string& error) {
    if (framebuffer_ && size == size_) return true;
    // glTexStorage2D fixes a texture's size for good, so a new size needs a new texture.
    Release();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    // The window's own depth buffer has 24 bits: the same depth steps, so
    // what overlaps closely sorts the same either way.
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char buf[112];
        std::snprintf(buf, sizeof buf, "scene framebuffer of %d x %d incomplete (status 0x%04X)", size.x, size.y,
                      status);
        error = buf;
        // Drops the partial objects, so the next Ensure tries again instead of returning early on
        // a non-zero id.
        Release();
        return false;
    }
    size_ = size;
    return true;
}

} // namespace eng
