#pragma once
// A texture's picture as the GL renderer uploads it: premultiplied by alpha
// (filtered edges of sprites and text never pick up the colour of
// transparent texels) with every smaller level down to 1x1, each texel the
// rounded mean of 2x2 texels of the level above. Made on the CPU: a software
// driver would draw each level with a blit shader it compiles on the spot.
//
// Pure CPU work, so it can be done off the thread that owns the GL context
// and handed to Renderer::CreatePreparedTexture later.
#include "engine/render/image.h"

#include <cstdint>
#include <vector>

namespace eng {

struct TextureLevels {
    std::vector<Bitmap> levels; // level 0 (the full size) first

    bool Empty() const { return levels.empty(); }
};

// rgba: width * height * 4 straight-alpha bytes, top row first. An empty
// picture (or none) becomes one transparent texel, so it can still be drawn.
// `out` keeps its buffers from one call to the next.
void MakeTextureLevels(int width, int height, const uint8_t* rgba, TextureLevels& out);

} // namespace eng
