#include "engine/path/bezier_path.h"

#include <stdexcept>

namespace eng {
namespace {

// A path that doubles back on itself has opposite neighbour directions that
// cancel: the controls then sit on the anchor instead of turning into NaN.
glm::vec3 SafeNormalize(const glm::vec3& v) {
    const float len = glm::length(v);
    return len > 1e-7f ? v / len : glm::vec3(0.0f);
}

} // namespace

BezierPath::BezierPath(std::span<const glm::vec3> anchors, bool closed)
    : anchors_(anchors.begin(), anchors.end()), closed_(closed) {
    if (anchors_.empty()) throw std::invalid_argument("BezierPath needs at least one anchor");
    PlaceControls();
}

BezierPath::BezierPath(std::initializer_list<glm::vec3> anchors, bool closed)
    : BezierPath(std::span<const glm::vec3>(anchors.begin(), anchors.size()), closed) {}

int BezierPath::segmentCount() const {
    const int n = anchorCount();
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

CubicSegment BezierPath::SegmentPoints(int segment) const {
    const size_t count = points_.size();
    const size_t base = static_cast<size_t>(segment) * 3;
    // The closing segment's end anchor is point 0 again.
    return {points_[base], points_[base + 1], points_[base + 2], points_[(base + 3) % count]};
}

void BezierPath::SetClosed(bool closed) {
    if (closed_ == closed) return;
    closed_ = closed;
    PlaceControls();
}

void BezierPath::SetAutoControlSpacing(float spacing) {
    autoControlSpacing_ = spacing;
    PlaceControls();
}

void BezierPath::AddAnchor(const glm::vec3& position) {
    anchors_.push_back(position);
    PlaceControls();
}

void BezierPath::MoveAnchor(int index, const glm::vec3& position) {
    anchors_.at(static_cast<size_t>(index)) = position;
    PlaceControls();
}

void BezierPath::PlaceControls() {
    const int n = anchorCount();
    const int segments = segmentCount();
    points_.assign(static_cast<size_t>(segments) * 3 + (closed_ && segments > 0 ? 0 : 1), glm::vec3(0.0f));
    for (int i = 0; i < n; ++i) points_[static_cast<size_t>(i) * 3] = anchors_[i];
    if (segments == 0) return;

    const int count = static_cast<int>(points_.size());
    auto wrap = [count](int i) { return static_cast<size_t>(((i % count) + count) % count); };

    // Index of the first anchor, stepping by `step` from `a`, that is not on
    // the same spot as `a`; -1 past an open end. Two waypoints on one spot
    // (where track pieces meet) must not bend the path: the direction comes
    // from the next distinct waypoint, so the path runs smoothly through both.
    auto distinctNeighbour = [&](int a, int step) {
        for (int k = 1; k < n; ++k) {
            const int j = a + step * k;
            if (!closed_ && (j < 0 || j >= n)) return -1;
            const int w = (j % n + n) % n;
            if (glm::distance(anchors_[w], anchors_[a]) > 1e-6f) return w;
        }
        return -1;
    };

    for (int a = 0; a < n; ++a) {
        const bool hasPrev = closed_ || a > 0;
        const bool hasNext = closed_ || a < n - 1;
        const glm::vec3& here = anchors_[a];
        glm::vec3 dir(0.0f);
        if (const int p = distinctNeighbour(a, -1); p >= 0) dir += glm::normalize(anchors_[p] - here);
        if (const int q = distinctNeighbour(a, +1); q >= 0) dir -= glm::normalize(anchors_[q] - here);
        // dir points from the next neighbour toward the previous one; each
        // control's reach is set by its own segment, so a short segment keeps
        // its controls inside it.
        dir = SafeNormalize(dir);
        const int anchorPoint = a * 3;
        if (hasPrev) {
            const float prevDistance = glm::distance(anchors_[(a + n - 1) % n], here);
            points_[wrap(anchorPoint - 1)] = here + dir * prevDistance * autoControlSpacing_;
        }
        if (hasNext) {
            const float nextDistance = glm::distance(anchors_[(a + 1) % n], here);
            points_[wrap(anchorPoint + 1)] = here - dir * nextDistance * autoControlSpacing_;
        }
    }

    if (closed_) return;
    // An open end has only one neighbour, so the bisector rule gives it no
    // direction: aim its control halfway toward the neighbour's control, which
    // bends the end segment smoothly into the rest of the path.
    if (n == 2) {
        const glm::vec3 span = points_[3] - points_[0];
        points_[1] = points_[0] + span * 0.25f;
        points_[2] = points_[3] - span * 0.25f;
    } else {
        points_[1] = (points_[0] + points_[2]) * 0.5f;
        points_[static_cast<size_t>(count) - 2] = (points_[static_cast<size_t>(count) - 1] + points_[static_cast<size_t>(count) - 3]) * 0.5f;
    }
}

} // namespace eng
