#pragma once
// An 8-bit RGBA picture in memory, top row first: what the PNG and text
// readers and the shape drawer hand over, what sprites keep on the CPU and
// what screenshots write.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4

    bool Empty() const { return width <= 0 || height <= 0; }
    // Alpha of one pixel, x right, y down from the top row.
    uint8_t AlphaAt(int x, int y) const { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3]; }
};

// The outcome of loading an image: the picture, or why there is none.
struct BitmapResult {
    Bitmap image;
    std::string error; // empty on success

    explicit operator bool() const { return error.empty(); }
};

} // namespace eng
