#pragma once
// How large the 3D scene is drawn in a window. Up to a budget of pixels the
// scene is drawn at the window's own size; a larger window gets the scene
// drawn smaller, evenly in both directions, and stretched over it, while
// the interface is still drawn at the window's size. A software rasteriser
// pays for every pixel it shades, and at phone sizes such as 1080 x 1920 the
// lit scene's shading is most of a frame; the interface's texts and edges
// are what shows the sharpness most, and they keep it.
#include <glm/vec2.hpp>

#include <cstdint>

namespace eng {

// 810 x 1440: a 1080 x 1920 window draws its scene at three quarters of its
// size, and windows up to 720 x 1280 (540 x 960 among them) at their own.
inline constexpr int64_t kDefaultScenePixels = 810 * 1440;

// The scene's size for a window of `window` pixels and at most `maxPixels`
// of scene (0 or less: no limit). Never 0 in either direction; the window's
// shape is kept as near as whole pixels allow.
glm::ivec2 SceneSizeFor(glm::ivec2 window, int64_t maxPixels);

} // namespace eng
