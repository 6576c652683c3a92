#pragma once
// One cubic Bezier segment: anchor, control, control, anchor.
#include <array>

#include <glm/glm.hpp>

namespace eng {

using CubicSegment = std::array<glm::vec3, 4>;

inline glm::vec3 EvaluateCubic(const CubicSegment& p, float t) {
    const float u = 1.0f - t;
    return u * u * u * p[0] + 3.0f * u * u * t * p[1] + 3.0f * u * t * t * p[2] + t * t * t * p[3];
}

inline glm::vec3 EvaluateCubicDerivative(const CubicSegment& p, float t) {
    const float u = 1.0f - t;
    return 3.0f * u * u * (p[1] - p[0]) + 6.0f * u * t * (p[2] - p[1]) + 3.0f * t * t * (p[3] - p[2]);
}

// Between the chord (a lower bound) and the control net (an upper bound); only
// used to choose how finely a segment is stepped, so a rough figure is enough.
inline float EstimateCubicLength(const CubicSegment& p) {
    const float net = glm::distance(p[0], p[1]) + glm::distance(p[1], p[2]) + glm::distance(p[2], p[3]);
    return glm::distance(p[0], p[3]) + net * 0.5f;
}

} // namespace eng
