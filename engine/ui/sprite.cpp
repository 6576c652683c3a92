/*
 * Builds sprites from CPU pixels, from an existing texture or from a PNG, which is decoded and
 * then passed through the pixel path.
 */
#include "engine/ui/sprite.h"

#include "engine/render/image_io.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::FromPixels(Bitmap pixels, std::string name, glm::vec4 border) {
    auto s = std::make_shared<Sprite>();
    s->size = {pixels.width, pixels.height};
    s->pixels = std::move(pixels);
    s->name = std::move(name);
    s->border = border;
    return s;
}

// Leaves pixels empty, so the size has to come from the caller.
std::shared_ptr<Sprite> Sprite::FromTexture(TextureId texture, glm::ivec2 size, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->texture = texture;
    s->size = size;
    s->name = std::move(name);
    return s;
}

std::shared_ptr<Sprite> Sprite::FromPng(const std::string& path, std::string* error) {
    BitmapResult loaded = LoadPng(path);
    if (!loaded) {
        if (error) *error = loaded.error;
        return nullptr;
    }
    // The path doubles as the sprite's name.
    return FromPixels(std::move(loaded.image), path);
}

} // namespace eng
