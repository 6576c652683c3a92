#pragma once
// 8-bit RGBA pixels, top row first: what sprites keep on the CPU and what the
// shape drawer and the text and PNG readers hand over.
#include <cstdint>
#include <vector>

namespace eng {

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4

    bool Empty() const { return width <= 0 || height <= 0; }
    // Alpha of one pixel, x right, y down from the top row.
    uint8_t AlphaAt(int x, int y) const { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3]; }
};

} // namespace eng
