#include "engine/render/gl_texture_store.h"

namespace eng {

GlTextureStore::GlTextureStore() {
    GLuint white = 0;
    glGenTextures(1, &white);
    const uint8_t pixel[4] = {255, 255, 255, 255};
    Upload(white, 1, 1, pixel);
    textures_.push_back(white);
}

GlTextureStore::~GlTextureStore() {
    for (GLuint t : textures_) {
        if (t) glDeleteTextures(1, &t);
    }
}

TextureId GlTextureStore::Create(int width, int height, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    Upload(t, width, height, rgba);
    textures_.push_back(t);
    return TextureId(textures_.size() - 1);
}

void GlTextureStore::Update(TextureId id, int width, int height, const uint8_t* rgba) {
    if (id == 0 || id >= textures_.size() || textures_[id] == 0) return;
    Upload(textures_[id], width, height, rgba);
}

void GlTextureStore::Destroy(TextureId id) {
    if (id == 0 || id >= textures_.size() || textures_[id] == 0) return;
    glDeleteTextures(1, &textures_[id]);
    textures_[id] = 0;
}

GLuint GlTextureStore::Get(TextureId id) const {
    if (id >= textures_.size() || textures_[id] == 0) return textures_[0];
    return textures_[id];
}

void GlTextureStore::Upload(GLuint texture, int width, int height, const uint8_t* rgba) {
    // An empty image (say, the text "") becomes one transparent texel, so it can still be drawn.
    static const uint8_t kClear[4] = {0, 0, 0, 0};
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        width = height = 1;
        rgba = kClear;
    }
    size_t n = size_t(width) * size_t(height) * 4;
    scratch_.resize(n);
    for (size_t i = 0; i < n; i += 4) {
        unsigned a = rgba[i + 3];
        scratch_[i + 0] = uint8_t((rgba[i + 0] * a + 127) / 255);
        scratch_[i + 1] = uint8_t((rgba[i + 1] * a + 127) / 255);
        scratch_[i + 2] = uint8_t((rgba[i + 2] * a + 127) / 255);
        scratch_[i + 3] = uint8_t(a);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace eng
