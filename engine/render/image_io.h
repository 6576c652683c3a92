#pragma once
// PNG files for sprites and screenshots.
#include "engine/render/image.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

// Any PNG (grey, palette, with or without alpha) comes back as RGBA.
BitmapResult LoadPng(const std::string& path);
BitmapResult DecodePng(const uint8_t* bytes, size_t size);

// rgba is top row first. Returns false when the file cannot be written.
bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height);
inline bool WritePng(const std::string& path, const Bitmap& image) {
    return WritePng(path, image.rgba.data(), image.width, image.height);
}

} // namespace eng
