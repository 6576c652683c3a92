#pragma once
// Screen effects of the frame. The render system reads the enabled volume
// found first in the scene each frame (one global volume is the usual scene);
// only the vignette exists: corners darkened toward vignetteColor,
// vignetteIntensity 0 (none) to 1, the centre left alone.
#include "engine/core/math.h"
#include "engine/render/listed_component.h"

namespace eng {

class PostProcessVolume : public ListedComponent<PostProcessVolume> {
public:
    float vignetteIntensity = 0.0f;
    Color vignetteColor{0, 0, 0, 1};
    // The higher priority wins when several volumes are enabled.
    int priority = 0;
};

} // namespace eng
