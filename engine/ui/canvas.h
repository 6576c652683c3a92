#pragma once
// The root of an interface: everything under a Canvas is laid out in canvas
// units at a reference resolution and scaled to the window.
#include <glm/vec2.hpp>

#include "engine/core/component.h"

namespace eng {

enum class CanvasScaleMode : uint8_t {
    MatchWidthOrHeight, // blends the width and height ratios by matchWidthOrHeight (log scale)
    ShrinkToFit,        // the whole reference area stays visible
    Expand,             // the reference area covers the window
    ConstantPixelSize,  // scaleFactor canvas units per window pixel
};

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f; // 0: match the width, 1: match the height
    float scaleFactor = 1.0f;        // ConstantPixelSize only
    int sortOrder = 0;               // higher canvases draw over lower ones and are hit first

    // Window pixels per canvas unit for a window of this size.
    float ScaleFor(glm::vec2 windowSize) const;

    // Bumped whenever any canvas is enabled, disabled or destroyed, so the
    // interface system re-collects its roots only then.
    static uint64_t ChangeCount();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace eng
