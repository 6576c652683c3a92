#include "engine/render/image_io.h"

// Debian's libstb carries the implementations; defining *_IMPLEMENTATION here
// would duplicate them.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace eng {
namespace {

BitmapResult FromStb(unsigned char* pixels, int w, int h, const std::string& what) {
    BitmapResult result;
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        result.error = what + ": " + (reason ? reason : "cannot decode");
        return result;
    }
    result.image.width = w;
    result.image.height = h;
    result.image.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return result;
}

} // namespace

BitmapResult LoadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // Images are kept top row first everywhere; stb's flip switch is global, so say so every time.
    stbi_set_flip_vertically_on_load(0);
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    return FromStb(pixels, w, h, path);
}

BitmapResult DecodePng(const uint8_t* bytes, size_t size) {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* pixels = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    return FromStb(pixels, w, h, "PNG in memory");
}

bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

} // namespace eng
