/*
 * Builds a chain of ever smaller pictures in memory. The source goes into level 0 with its colour
 * multiplied by alpha, then each further level is averaged from the one before it, so they have to
 * be filled in order.
 */
#include "engine/render/texture_levels.h"

#include <algorithm>

namespace eng {
namespace {

// The data is premultiplied, so a plain mean is the right blend of colour and coverage.
void HalveLevel(const Bitmap& from, Bitmap& to) {
    const int w = from.width, h = from.height;
    to.width = std::max(w / 2, 1);
    to.height = std::max(h / 2, 1);
    to.rgba.resize(size_t(to.width) * size_t(to.height) * 4);
    for (int y = 0; y < to.height; ++y) {
        // With a height of 1 both indices become 0, so the single row is counted twice instead of
        // reading past the end.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        const uint8_t* row0 = &from.rgba[size_t(y0) * size_t(w) * 4];
        const uint8_t* row1 = &from.rgba[size_t(y1) * size_t(w) * 4];
        uint8_t* out = &to.rgba[size_t(y) * size_t(to.width) * 4];
        for (int x = 0; x < to.width; ++x) {
            const size_t x0 = size_t(std::min(2 * x, w - 1)) * 4, x1 = size_t(std::min(2 * x + 1, w - 1)) * 4;
            for (size_t c = 0; c < 4; ++c)
                out[size_t(x) * 4 + c] = uint8_t((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
        }
    }
}

} // namespace

void MakeTextureLevels(int width, int height, const uint8_t* rgba, TextureLevels& out) {
    static const uint8_t kClear[4] = {0, 0, 0, 0};
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        width = height = 1;
        rgba = kClear;
    }
    int count = 1;
    // Each side halves, rounding down, and stops at 1: 5x3 goes to 2x1 and then 1x1, so count is
    // 3.
    for (int w = width, h = height; w > 1 || h > 1; w = std::max(w / 2, 1), h = std::max(h / 2, 1)) ++count;
    out.levels.resize(size_t(count));
    Bitmap& top = out.levels[0];
    top.width = width;
    top.height = height;
    const size_t n = size_t(width) * size_t(height) * 4;
    top.rgba.resize(n);
    for (size_t i = 0; i < n; i += 4) {
        const unsigned a = rgba[i + 3];
        // Adding 127 rounds to nearest: 255 at alpha 128 gives (32640 + 127) / 255 = 128.
        top.rgba[i + 0] = uint8_t((rgba[i + 0] * a + 127) / 255);
        top.rgba[i + 1] = uint8_t((rgba[i + 1] * a + 127) / 255);
        top.rgba[i + 2] = uint8_t((rgba[i + 2] * a + 127) / 255);
        top.rgba[i + 3] = uint8_t(a);
    }
    for (size_t level = 1; level < out.levels.size(); ++level) HalveLevel(out.levels[level - 1], out.levels[level]);
}

} // namespace eng
