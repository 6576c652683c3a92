#include "engine/path/vertex_path.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

// Edges per pruning box for closest-point queries: small enough that a box
// hugs the path, large enough that a long route has only a few hundred boxes.
constexpr int kChunkEdges = 32;

glm::vec3 NormalizeOr(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-7f ? v / len : fallback;
}

// The same, with a fallback only worked out when it is wanted (a route of
// thousands of vertices all but never wants it).
template <class Fallback>
glm::vec3 NormalizeOrElse(const glm::vec3& v, Fallback fallback) {
    const float len = glm::length(v);
    return len > 1e-7f ? v / len : fallback();
}

// The right-hand side of a heading: up x forward, so +Z gives +X.
glm::vec3 RightOf(const glm::vec3& tangent) {
    const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), tangent);
    if (glm::length(right) > 1e-4f) return glm::normalize(right);
    // Heading straight up or down has no right-hand side; any perpendicular does.
    return NormalizeOr(glm::vec3(1, 0, 0) - tangent * tangent.x, glm::vec3(0, 0, 1));
}

glm::vec3 RotateAbout(const glm::vec3& v, const glm::vec3& axis, float radians) {
    return glm::angleAxis(radians, axis) * v;
}

// Columns are where local +X, +Y, +Z go: right = up x forward keeps the
// convention that +90 degrees about Y takes +Z to +X.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& upHint) {
    const glm::vec3 right = NormalizeOrElse(glm::cross(upHint, forward), [&] { return RightOf(forward); });
    const glm::vec3 up = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

float DistanceSquaredToBox(const glm::vec3& p, const glm::vec3& min, const glm::vec3& max) {
    const glm::vec3 d = glm::max(glm::max(min - p, p - max), glm::vec3(0.0f));
    return glm::dot(d, d);
}

} // namespace

VertexPath::VertexPath(const BezierPath& path, const VertexPathSettings& settings) : closed_(path.isClosed()) {
    const PathSplit split = SplitByAngleError(path, settings.split);
    const double total = split.cumulativeLength.back();
    const float spacing = std::max(settings.vertexSpacing, 1e-4f);
    const int count = std::max(2, static_cast<int>(std::ceil(total / spacing)) + 1);
    Resample(split, count);
    CarryNormals();
    TurnNormals(path.globalNormalsAngle());
    BuildChunks();
}

void VertexPath::Resample(const PathSplit& split, int count) {
    const double total = split.cumulativeLength.back();
    length_ = static_cast<float>(total);
    const double step = total / (count - 1);
    spacing_ = static_cast<float>(step);
    invSpacing_ = step > 0.0 ? static_cast<float>(1.0 / step) : 0.0f;

    points_.resize(static_cast<size_t>(count));
    tangents_.resize(static_cast<size_t>(count));
    const size_t last = split.points.size() - 1;
    size_t j = 0;
    for (int k = 0; k < count; ++k) {
        const double s = step * k;
        while (j + 1 < last && split.cumulativeLength[j + 1] < s) ++j;
        if (last == 0) {
            points_[k] = split.points[0];
            tangents_[k] = split.tangents[0];
            continue;
        }
        const double edge = split.cumulativeLength[j + 1] - split.cumulativeLength[j];
        const float f = edge > 0.0 ? static_cast<float>(std::clamp((s - split.cumulativeLength[j]) / edge, 0.0, 1.0)) : 0.0f;
        points_[k] = glm::mix(split.points[j], split.points[j + 1], f);
        tangents_[k] = NormalizeOr(glm::mix(split.tangents[j], split.tangents[j + 1], f), split.tangents[j]);
    }
    // The ends are the path's ends exactly, not a rounding of the last step.
    points_.back() = split.points.back();
    tangents_.back() = split.tangents.back();
}

void VertexPath::CarryNormals() {
    const size_t n = points_.size();
    carried_.resize(n);
    carried_[0] = RightOf(tangents_[0]);
    // Double reflection (rotation-minimising frames): reflect the frame across
    // the plane between two vertices, then across the plane that carries the
    // reflected tangent onto the next tangent. A flat path keeps its normal
    // level; a climbing turn does not roll.
    for (size_t i = 0; i + 1 < n; ++i) {
        const glm::vec3 v1 = points_[i + 1] - points_[i];
        const float c1 = glm::dot(v1, v1);
        glm::vec3 next = carried_[i];
        if (c1 > 1e-12f) {
            const glm::vec3 nL = carried_[i] - (2.0f / c1) * glm::dot(v1, carried_[i]) * v1;
            const glm::vec3 tL = tangents_[i] - (2.0f / c1) * glm::dot(v1, tangents_[i]) * v1;
            const glm::vec3 v2 = tangents_[i + 1] - tL;
            const float c2 = glm::dot(v2, v2);
            next = c2 > 1e-12f ? nL - (2.0f / c2) * glm::dot(v2, nL) * v2 : nL;
        }
        // Keep the frame orthonormal; float error would otherwise pile up over thousands of steps.
        const glm::vec3& t = tangents_[i + 1];
        carried_[i + 1] = NormalizeOrElse(next - t * glm::dot(t, next), [&] { return RightOf(t); });
    }

    if (closed_ && n > 2) {
        // Transport round a loop need not come back to the starting normal
        // (a loop that climbs and turns twists); spread the mismatch evenly
        // so the normals meet at the join.
        const glm::vec3& t0 = tangents_[0];
        const glm::vec3& end = carried_[n - 1];
        const float error = std::atan2(glm::dot(glm::cross(end, carried_[0]), t0), glm::dot(end, carried_[0]));
        if (std::abs(error) > 1e-4f) {
            for (size_t i = 1; i < n; ++i) {
                const float share = error * static_cast<float>(i) / static_cast<float>(n - 1);
                carried_[i] = RotateAbout(carried_[i], tangents_[i], share);
            }
        }
    }
}

void VertexPath::TurnNormals(float globalAngleDegrees) {
    const size_t n = points_.size();
    normals_ = carried_;
    if (globalAngleDegrees != 0.0f) {
        const float radians = glm::radians(globalAngleDegrees);
        for (size_t i = 0; i < n; ++i) normals_[i] = RotateAbout(normals_[i], tangents_[i], radians);
    }

    // Rotations are asked for every frame; building one from its basis costs
    // several times a blend of two stored ones.
    rotations_.resize(n);
    for (size_t i = 0; i < n; ++i) rotations_[i] = LookRotation(tangents_[i], normals_[i]);
}

void VertexPath::BuildChunks() {
    const int edges = vertexCount() - 1;
    chunks_.clear();
    for (int first = 0; first < edges; first += kChunkEdges) {
        const int lastVertex = std::min(first + kChunkEdges, edges);
        Chunk c{points_[first], points_[first]};
        for (int i = first + 1; i <= lastVertex; ++i) {
            c.min = glm::min(c.min, points_[i]);
            c.max = glm::max(c.max, points_[i]);
        }
        chunks_.push_back(c);
    }
}

float VertexPath::MapDistance(float distance, EndOfPathInstruction end) const {
    if (!(length_ > 0.0f)) return 0.0f;
    float t = distance;
    // The usual query lies on the path already: skip the remainder, which
    // costs more than the rest of a query.
    if (t >= 0.0f && t <= length_) return t;
    switch (end) {
    case EndOfPathInstruction::Loop:
        t = std::fmod(t, length_);
        if (t < 0.0f) t += length_;
        break;
    case EndOfPathInstruction::Reverse: {
        const float period = 2.0f * length_;
        t = std::fmod(t, period);
        if (t < 0.0f) t += period;
        if (t > length_) t = period - t;
        break;
    }
    case EndOfPathInstruction::Stop:
        break;
    }
    // Written so that a NaN distance lands on the start rather than a wild index.
    if (!(t > 0.0f)) return 0.0f;
    return std::min(t, length_);
}

VertexPath::Sample VertexPath::SampleAt(float distance, EndOfPathInstruction end) const {
    const float x = MapDistance(distance, end) * invSpacing_;
    const int lastEdge = vertexCount() - 2;
    int i = static_cast<int>(x);
    if (i > lastEdge) i = lastEdge;
    return {i, std::clamp(x - static_cast<float>(i), 0.0f, 1.0f)};
}

glm::vec3 VertexPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
    const Sample s = SampleAt(distance, end);
    return glm::mix(points_[s.index], points_[s.index + 1], s.frac);
}

glm::vec3 VertexPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
    const Sample s = SampleAt(distance, end);
    return NormalizeOr(glm::mix(tangents_[s.index], tangents_[s.index + 1], s.frac), tangents_[s.index]);
}

glm::vec3 VertexPath::GetNormalAtDistance(float distance, EndOfPathInstruction end) const {
    const Sample s = SampleAt(distance, end);
    return NormalizeOr(glm::mix(normals_[s.index], normals_[s.index + 1], s.frac), normals_[s.index]);
}

glm::quat VertexPath::GetRotationAtDistance(float distance, EndOfPathInstruction end) const {
    const Sample s = SampleAt(distance, end);
    const glm::quat& a = rotations_[s.index];
    glm::quat b = rotations_[s.index + 1];
    // Neighbouring frames differ by a fraction of a degree, so a normalised
    // blend is as good as a slerp; keep both on one hemisphere first.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - s.frac) + b * s.frac);
}

VertexPath::Sample VertexPath::ClosestSample(const glm::vec3& position) const {
    Sample best{0, 0.0f};
    float bestD2 = std::numeric_limits<float>::infinity();
    const int edges = vertexCount() - 1;

    auto searchChunk = [&](int chunk) {
        const int first = chunk * kChunkEdges;
        const int stop = std::min(first + kChunkEdges, edges);
        for (int i = first; i < stop; ++i) {
            const glm::vec3 a = points_[i];
            const glm::vec3 e = points_[i + 1] - a;
            const float ee = glm::dot(e, e);
            const float u = ee > 0.0f ? std::clamp(glm::dot(position - a, e) / ee, 0.0f, 1.0f) : 0.0f;
            const glm::vec3 d = a + e * u - position;
            const float d2 = glm::dot(d, d);
            // Equal distances keep the earlier point of the path, whatever
            // order the boxes were searched in (the join of a closed loop).
            if (d2 < bestD2 || (d2 == bestD2 && (i < best.index || (i == best.index && u < best.frac)))) {
                bestD2 = d2;
                best = {i, u};
            }
        }
    };

    // Nearest box first gives a tight bound, so every other box is usually
    // rejected by its box distance alone.
    const int chunks = static_cast<int>(chunks_.size());
    int nearest = 0;
    float nearestD2 = std::numeric_limits<float>::infinity();
    for (int c = 0; c < chunks; ++c) {
        const float d2 = DistanceSquaredToBox(position, chunks_[c].min, chunks_[c].max);
        if (d2 < nearestD2) {
            nearestD2 = d2;
            nearest = c;
        }
    }
    if (chunks == 0) return best;
    searchChunk(nearest);
    for (int c = 0; c < chunks; ++c) {
        if (c != nearest && DistanceSquaredToBox(position, chunks_[c].min, chunks_[c].max) <= bestD2) searchChunk(c);
    }
    return best;
}

float VertexPath::GetClosestDistanceAlongPath(const glm::vec3& position) const {
    const Sample s = ClosestSample(position);
    return std::min((static_cast<float>(s.index) + s.frac) * spacing_, length_);
}

glm::vec3 VertexPath::GetClosestPointOnPath(const glm::vec3& position) const {
    const Sample s = ClosestSample(position);
    return glm::mix(points_[s.index], points_[s.index + 1], s.frac);
}

} // namespace eng
