#pragma once
// First sampling pass of a Bezier path: walk each segment in small steps and
// keep a point only where the polyline would otherwise bend by more than the
// allowed angle, so straight runs cost two points and curves get as many as
// they need. Anchors are always kept, so the polyline passes through them.
#include <vector>

#include <glm/glm.hpp>

#include "engine/path/bezier_path.h"

namespace eng {

struct PathSplitSettings {
    float maxAngleError = 0.3f;     // degrees of bend allowed before a point is kept
    float minVertexSpacing = 0.01f; // no kept point closer than this to the previous one
    float stepsPerUnit = 10.0f;     // walking resolution along each segment
};

struct PathSplit {
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> tangents;         // unit curve direction at each point
    std::vector<double> cumulativeLength;    // along the polyline, from the first point
};

PathSplit SplitByAngleError(const BezierPath& path, const PathSplitSettings& settings = {});

} // namespace eng
