#pragma once
// A picture an Image can show: RGBA pixels kept on the CPU (so any renderer,
// or none, can use it) or a texture someone else already made. The interface
// system uploads the pixels on first use and again whenever `version` moves.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/frame_data.h"
#include "engine/render/image.h"

namespace eng {

struct Sprite {
    std::string name;
    Bitmap pixels;         // empty for sprites made from an existing texture
    glm::ivec2 size{0};         // pixels; one sprite pixel is one canvas unit when sliced
    TextureId texture = 0;      // set: drawn with this texture, owned by whoever made it
    // Nine-slice border in sprite pixels (left, bottom, right, top); zero means
    // the picture only stretches.
    glm::vec4 border{0.0f};
    // Bumped by whoever rewrites `pixels` (video frames), so the upload follows.
    uint32_t version = 0;

    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

    static std::shared_ptr<Sprite> FromPixels(Bitmap pixels, std::string name = {}, glm::vec4 border = glm::vec4(0.0f));
    static std::shared_ptr<Sprite> FromTexture(TextureId texture, glm::ivec2 size, std::string name = {});
    // Null (and error set) when the file is missing or not a PNG.
    static std::shared_ptr<Sprite> FromPng(const std::string& path, std::string* error = nullptr);
};

} // namespace eng
