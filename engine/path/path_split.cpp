#include "engine/path/path_split.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// How far the polyline a -> b -> c bends at b, in degrees (0 = straight on).
// Degenerate legs count as straight: they add no direction of their own.
// The leg out of b is passed in, with its length: the walk measures two bends
// into the same leg.
float BendDegrees(const glm::vec3& a, const glm::vec3& b, const glm::vec3& out, float lenOut) {
    const glm::vec3 in = b - a;
    const float lenIn = glm::length(in);
    if (lenIn < 1e-7f || lenOut < 1e-7f) return 0.0f;
    const float cosine = std::clamp(glm::dot(in, out) / (lenIn * lenOut), -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

// A segment whose first control sits on its anchor has a zero derivative
// there; the chord toward the next point is then the direction travelled.
glm::vec3 Tangent(const CubicSegment& seg, float t, const glm::vec3& fallback) {
    const glm::vec3 d = EvaluateCubicDerivative(seg, t);
    const float len = glm::length(d);
    if (len > 1e-6f) return d / len;
    const float fl = glm::length(fallback);
    return fl > 1e-7f ? fallback / fl : glm::vec3(0, 0, 1);
}

} // namespace

PathSplit SplitByAngleError(const BezierPath& path, const PathSplitSettings& settings) {
    PathSplit out;
    const glm::vec3 start = path.anchor(0);
    out.points.push_back(start);
    out.cumulativeLength.push_back(0.0);
    const int segments = path.segmentCount();
    if (segments == 0) {
        out.tangents.push_back(glm::vec3(0, 0, 1));
        return out;
    }
    {
        const CubicSegment first = path.SegmentPoints(0);
        out.tangents.push_back(Tangent(first, 0.0f, first[3] - first[0]));
    }

    glm::vec3 previous = start;   // last walked point
    glm::vec3 lastKept = start;
    double length = 0.0;
    float sinceKept = 0.0f;

    auto keep = [&](const glm::vec3& p, const glm::vec3& tangent) {
        length += glm::distance(lastKept, p);
        out.points.push_back(p);
        out.tangents.push_back(tangent);
        out.cumulativeLength.push_back(length);
        lastKept = p;
        sinceKept = 0.0f;
    };

    for (int s = 0; s < segments; ++s) {
        const CubicSegment seg = path.SegmentPoints(s);
        const float estimate = EstimateCubicLength(seg);
        // Waypoints on one spot (where two track pieces meet) make an empty
        // segment: it adds nothing, or the polyline would get a zero-length edge.
        if (estimate < 1e-6f) continue;
        const int steps = std::max(1, static_cast<int>(std::ceil(estimate * settings.stepsPerUnit)));
        // Integer stepping: an accumulated float t drifts and can skip t = 1.
        // Each step's point is the one looked ahead to at the step before.
        glm::vec3 p = EvaluateCubic(seg, 1.0f / static_cast<float>(steps));
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            if (k == steps) {
                if (glm::distance(p, lastKept) > 1e-6f) keep(p, Tangent(seg, 1.0f, p - lastKept));
                previous = p;
                continue;
            }
            const glm::vec3 next = EvaluateCubic(seg, static_cast<float>(k + 1) / static_cast<float>(steps));
            // Bend at this step, and bend measured from the last kept point:
            // the second catches a slow curve that never bends much per step
            // (right after a keep the two are one).
            const glm::vec3 out = next - p;
            const float lenOut = glm::length(out);
            const float bend = BendDegrees(previous, p, out, lenOut);
            const float error = lastKept == previous ? bend : std::max(bend, BendDegrees(lastKept, p, out, lenOut));
            if (error > settings.maxAngleError && sinceKept >= settings.minVertexSpacing) {
                keep(p, Tangent(seg, t, next - p));
            } else {
                sinceKept += glm::distance(p, previous);
            }
            previous = p;
            p = next;
        }
    }
    return out;
}

} // namespace eng
