/*
 * Keeps GL textures in a list whose index is the public id, with their sizes in a second list at
 * the same index. Raw pixels are first turned into a chain of levels and then take the same upload
 * path as levels prepared beforehand. Slot 0 is a white texel made by the constructor, and lookups
 * fall back to it, so the store needs a current GL context from construction to destruction.
 */
#include "engine/render/gl_texture_store.h"

#include <algorithm>

namespace eng {

GlTextureStore::GlTextureStore() {
    GLuint white = 0;
    glGenTextures(1, &white);
    const uint8_t pixel[4] = {255, 255, 255, 255};
    sizes_.push_back(Upload(white, 1, 1, pixel));
    textures_.push_back(white);
}

GlTextureStore::~GlTextureStore() {
    for (GLuint t : textures_) {
        if (t) glDeleteTextures(1, &t);
    }
}

// Ids only grow: a destroyed slot is not handed out again, so a stale id cannot come to mean a
// newer texture.
TextureId GlTextureStore::Create(int width, int height, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    sizes_.push_back(Upload(t, width, height, rgba));
    textures_.push_back(t);
    return TextureId(textures_.size() - 1);
}

void GlTextureStore::Update(TextureId id, int width, int height, const uint8_t* rgba) {
    // Slot 0 is refused here and in Destroy because Get and Size fall back on it.
    if (id == 0 || id >= textures_.size() || textures_[id] == 0) return;
    sizes_[id] = Upload(textures_[id], width, height, rgba);
}

void GlTextureStore::Destroy(TextureId id) {
    if (id == 0 || id >= textures_.size() || textures_[id] == 0) return;
    glDeleteTextures(1, &textures_[id]);
    // The slot stays, holding 0, so the ids after it keep their indices. Get and Size then treat
    // this id as unknown.
    textures_[id] = 0;
}

GLuint GlTextureStore::Get(TextureId id) const {
    if (id >= textures_.size() || textures_[id] == 0) return textures_[0];
    return textures_[id];
}

glm::ivec2 GlTextureStore::Size(TextureId id) const {
    if (id >= textures_.size() || textures_[id] == 0) return sizes_[0];
    return sizes_[id];
}

glm::ivec2 GlTextureStore::Upload(GLuint texture, int width, int height, const uint8_t* rgba) {
    // scratch_ holds these levels only until the next upload from raw pixels.
    MakeTextureLevels(width, height, rgba, scratch_);
    return Upload(texture, scratch_);
}

TextureId GlTextureStore::CreatePrepared(const TextureLevels& prepared) {
    GLuint t = 0;
    glGenTextures(1, &t);
    sizes_.push_back(Upload(t, prepared));
    textures_.push_back(t);
    return TextureId(textures_.size() - 1);
}

glm::ivec2 GlTextureStore::Upload(GLuint texture, const TextureLevels& prepared) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The smaller levels come made (texture_levels.h) rather than from
    // glGenerateMipmap: a software driver draws each level with a blit
    // shader it compiles on the spot, which made every texture of the
    // interface cost milliseconds at start-up.
    for (size_t level = 0; level < prepared.levels.size(); ++level) {
        const Bitmap& b = prepared.levels[level];
        glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, b.width, b.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     b.rgba.data());
    }
    // This filter needs every level down to 1 x 1; with a gap in the chain the texture is
    // incomplete and does not sample its image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (prepared.levels.empty()) return {1, 1};
    return {prepared.levels[0].width, prepared.levels[0].height};
}

} // namespace eng
