#include "engine/ui/canvas.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/common.hpp>

namespace eng {
namespace {
std::atomic<uint64_t> gCanvasChanges{1};
}

float Canvas::ScaleFor(glm::vec2 window) const {
    if (window.x <= 0 || window.y <= 0) return 1.0f;
    glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    glm::vec2 ratio = window / ref;
    switch (scaleMode) {
        case CanvasScaleMode::ShrinkToFit: return std::min(ratio.x, ratio.y);
        case CanvasScaleMode::Expand: return std::max(ratio.x, ratio.y);
        case CanvasScaleMode::ConstantPixelSize: return scaleFactor > 0 ? scaleFactor : 1.0f;
        case CanvasScaleMode::MatchWidthOrHeight: break;
    }
    // Blending in log space makes 0.5 treat a window twice as wide and half as
    // tall as the reference as neither bigger nor smaller.
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(std::log2(ratio.x) * (1.0f - m) + std::log2(ratio.y) * m);
}

uint64_t Canvas::ChangeCount() { return gCanvasChanges.load(std::memory_order_relaxed); }
void Canvas::OnEnable() { gCanvasChanges.fetch_add(1, std::memory_order_relaxed); }
void Canvas::OnDisable() { gCanvasChanges.fetch_add(1, std::memory_order_relaxed); }
void Canvas::OnDestroy() { gCanvasChanges.fetch_add(1, std::memory_order_relaxed); }

} // namespace eng
