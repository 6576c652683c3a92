#include "engine/platform/web_page.h"

#include <algorithm>
#include <cmath>

#include <emscripten.h>
#include <emscripten/html5.h>

namespace eng {

namespace {

// A denser canvas than this costs fill rate a phone feels, and the text and
// sprites are drawn for the 1080 x 1920 reference canvas anyway.
constexpr double kMaxPixelRatio = 2.0;
constexpr double kMaxPixels = 1080.0 * 1920.0;

} // namespace

glm::ivec2 PageCanvasPixels() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (cssWidth < 1 || cssHeight < 1) return {1, 1};
    double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
    ratio = std::min(ratio, std::sqrt(kMaxPixels / (cssWidth * cssHeight)));
    ratio = std::max(ratio, 0.25);
    return {std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
            std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
}

void TellPageFirstFrame() {
    EM_ASM({
        if (Module.pipdashFirstFrame) Module.pipdashFirstFrame();
    });
}

bool PageIsHidden() {
    return EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0;
}

} // namespace eng
