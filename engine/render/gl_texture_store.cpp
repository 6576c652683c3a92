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

TextureId GlTextureStore::Create(int width, int height, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    sizes_.push_back(Upload(t, width, height, rgba));
    textures_.push_back(t);
    return TextureId(textures_.size() - 1);
}

void GlTextureStore::Update(TextureId id, int width, int height, const uint8_t* rgba) {
    if (id == 0 || id >= textures_.size() || textures_[id] == 0) return;
    sizes_[id] = Upload(textures_[id], width, height, rgba);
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

glm::ivec2 GlTextureStore::Size(TextureId id) const {
    if (id >= textures_.size() || textures_[id] == 0) return sizes_[0];
    return sizes_[id];
}

namespace {

// The next level of a mip chain: each texel the mean of (up to) 2x2 texels of
// the level above, rounded. The data is premultiplied, so a plain mean is the
// right blend of colour and coverage.
void HalveLevel(const std::vector<uint8_t>& from, int w, int h, std::vector<uint8_t>& to, int& nw, int& nh) {
    nw = std::max(w / 2, 1);
    nh = std::max(h / 2, 1);
    to.resize(size_t(nw) * size_t(nh) * 4);
    for (int y = 0; y < nh; ++y) {
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        const uint8_t* row0 = &from[size_t(y0) * size_t(w) * 4];
        const uint8_t* row1 = &from[size_t(y1) * size_t(w) * 4];
        uint8_t* out = &to[size_t(y) * size_t(nw) * 4];
        for (int x = 0; x < nw; ++x) {
            const size_t x0 = size_t(std::min(2 * x, w - 1)) * 4, x1 = size_t(std::min(2 * x + 1, w - 1)) * 4;
            for (size_t c = 0; c < 4; ++c)
                out[size_t(x) * 4 + c] = uint8_t((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
        }
    }
}

} // namespace

glm::ivec2 GlTextureStore::Upload(GLuint texture, int width, int height, const uint8_t* rgba) {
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
    // The smaller levels are made here rather than by glGenerateMipmap: a
    // software driver draws each level with a blit shader it compiles on the
    // spot, which made every texture of the interface cost milliseconds at
    // start-up. A 2x2 mean of a few interface images is microseconds.
    int level = 0, w = width, h = height;
    while (w > 1 || h > 1) {
        int nw = 0, nh = 0;
        HalveLevel(scratch_, w, h, mipScratch_, nw, nh);
        scratch_.swap(mipScratch_);
        w = nw;
        h = nh;
        glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return {width, height};
}

} // namespace eng
