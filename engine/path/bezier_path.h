#pragma once
// A cubic Bezier path through ordered anchors, open or closed, whose control
// points are always placed automatically: each anchor's two controls lie on
// the bisector of the directions to its neighbours, each at
// autoControlSpacing times the distance to the neighbour on its side, so the
// path is smooth through every anchor and never overshoots a short segment.
//
// Points are stored anchor, control, control, anchor, ... (and, when closed,
// the two controls of the segment back to the first anchor). Every change
// re-places all controls; a sampled VertexPath is built from this separately.
#include <initializer_list>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/path/cubic_bezier.h"

namespace eng {

class BezierPath {
public:
    static constexpr float kDefaultAutoControlSpacing = 0.3f;

    // At least one anchor; a single anchor is a path of length zero.
    // Throws std::invalid_argument for an empty list.
    explicit BezierPath(std::span<const glm::vec3> anchors, bool closed = false);
    BezierPath(std::initializer_list<glm::vec3> anchors, bool closed = false);

    int anchorCount() const { return static_cast<int>(anchors_.size()); }
    int segmentCount() const;
    const glm::vec3& anchor(int index) const { return anchors_.at(static_cast<size_t>(index)); }
    const std::vector<glm::vec3>& points() const { return points_; }
    CubicSegment SegmentPoints(int segment) const;

    bool isClosed() const { return closed_; }
    void SetClosed(bool closed);

    float autoControlSpacing() const { return autoControlSpacing_; }
    void SetAutoControlSpacing(float spacing);

    // Degrees the path's normals are turned about its direction, the same all
    // along. At 0 a flat path's normal points to its right-hand side (+X when
    // heading +Z); at 90 it points up (+Y).
    float globalNormalsAngle() const { return globalNormalsAngle_; }
    void SetGlobalNormalsAngle(float degrees) { globalNormalsAngle_ = degrees; }

    void AddAnchor(const glm::vec3& position);
    void MoveAnchor(int index, const glm::vec3& position);

private:
    void PlaceControls();

    std::vector<glm::vec3> anchors_;
    std::vector<glm::vec3> points_;
    bool closed_ = false;
    float autoControlSpacing_ = kDefaultAutoControlSpacing;
    float globalNormalsAngle_ = 0.0f;
};

} // namespace eng
