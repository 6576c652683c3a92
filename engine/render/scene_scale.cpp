/*
 * Shrinks a window's size evenly to fit a pixel budget.
 */
#include "engine/render/scene_scale.h"

#include <algorithm>
#include <cmath>

namespace eng {

glm::ivec2 SceneSizeFor(glm::ivec2 window, int64_t maxPixels) {
    const int64_t pixels = int64_t(window.x) * int64_t(window.y);
    if (maxPixels <= 0 || window.x <= 0 || window.y <= 0 || pixels <= maxPixels) return window;
    // The ratio is of areas, so each side takes its root: 1166400 / 2073600 = 0.5625 gives 0.75.
    const double scale = std::sqrt(double(maxPixels) / double(pixels));
    // Rounded rather than cut: 1080 x 0.75 must give 810, not 809.
    const int w = int(std::lround(double(window.x) * scale)), h = int(std::lround(double(window.y) * scale));
    // A very thin window's short side could round to 0.
    return {std::clamp(w, 1, window.x), std::clamp(h, 1, window.y)};
}

} // namespace eng
