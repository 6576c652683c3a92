#pragma once
// An 8-bit RGBA picture in memory, top row first.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4

    bool Empty() const { return width <= 0 || height <= 0; }
};

// The outcome of loading an image: the picture, or why there is none.
struct BitmapResult {
    Bitmap image;
    std::string error; // empty on success

    explicit operator bool() const { return error.empty(); }
};

} // namespace eng
