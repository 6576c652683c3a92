#pragma once
// GPU textures by id. Pixels are premultiplied by alpha on upload so filtered
// edges of sprites and text never pick up the colour of transparent texels;
// the UI pass blends accordingly.
#include "engine/render/frame_data.h"
#include "engine/render/gl_headers.h"
#include "engine/render/texture_levels.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace eng {

class GlTextureStore {
public:
    GlTextureStore();
    GlTextureStore(const GlTextureStore&) = delete;
    GlTextureStore& operator=(const GlTextureStore&) = delete;
    ~GlTextureStore();

    TextureId Create(int width, int height, const uint8_t* rgba);
    // The same texture from levels made beforehand (MakeTextureLevels).
    TextureId CreatePrepared(const TextureLevels& prepared);
    void Update(TextureId id, int width, int height, const uint8_t* rgba);
    void Destroy(TextureId id);
    // 0 and unknown ids give the white texture.
    GLuint Get(TextureId id) const;
    // Texels of the texture Get gives for the id.
    glm::ivec2 Size(TextureId id) const;

private:
    // Give the size stored, which an empty image makes 1 x 1.
    glm::ivec2 Upload(GLuint texture, int width, int height, const uint8_t* rgba);
    glm::ivec2 Upload(GLuint texture, const TextureLevels& prepared);

    std::vector<GLuint> textures_; // indexed by TextureId; slot 0 is white
    std::vector<glm::ivec2> sizes_; // beside textures_
    TextureLevels scratch_;
};

} // namespace eng
