#pragma once
// A depth texture with hardware comparison, and the framebuffer that renders into it.
#include "engine/render/gl_headers.h"

#include <string>

namespace eng {

class GlShadowMap {
public:
    GlShadowMap() = default;
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;
    ~GlShadowMap();

    // False with a message when the driver refuses the depth-only framebuffer.
    bool Create(int size, std::string& error);
    int Size() const { return size_; }
    GLuint Texture() const { return texture_; }
    GLuint Framebuffer() const { return framebuffer_; }

private:
    int size_ = 0;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
};

} // namespace eng
