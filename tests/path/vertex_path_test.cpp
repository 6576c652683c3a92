#include "engine/path/vertex_path.h"

#include <cmath>
#include <random>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace eng {
namespace {

constexpr float kTol = 1e-3f;

MATCHER_P2(Near3, expected, tol, "") {
    return glm::distance(arg, expected) <= tol;
}

::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b, float tol) {
    // q and -q are one rotation.
    if (1.0f - std::abs(glm::dot(a, b)) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ: dot " << glm::dot(a, b);
}

// A short track: 20 units along +Z, a quarter turn of radius 5 toward +X,
// then 20 units along +X.
std::vector<glm::vec3> TurningTrack() {
    const float r = 5.0f;
    const float s = std::sin(glm::radians(45.0f)) * r;
    return {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {r - s, 0, 20 + s}, {r, 0, 25}, {15, 0, 25}, {25, 0, 25}};
}

VertexPath RoutePath(const std::vector<glm::vec3>& anchors, float normalsAngle = 90.0f) {
    BezierPath bezier(anchors);
    bezier.SetGlobalNormalsAngle(normalsAngle);
    return VertexPath(bezier);
}

TEST(VertexPath, PassesThroughEveryAnchorInOrder) {
    const std::vector<std::vector<glm::vec3>> routes = {
        TurningTrack(),
        // Climbing zigzag in full 3D.
        {{0, 0, 0}, {3, 1, 6}, {-2, 2, 11}, {1, 4, 17}, {6, 3, 20}, {4, 0, 27}},
        // Track pieces meeting on one spot repeat a waypoint.
        {{0, 0, 0}, {0, 0, 8}, {0, 0, 8}, {4, 0, 14}, {4, 0, 14}, {4, 0, 22}},
    };
    for (size_t r = 0; r < routes.size(); ++r) {
        SCOPED_TRACE("route " + std::to_string(r));
        const auto& anchors = routes[r];
        const VertexPath path = RoutePath(anchors);
        ASSERT_TRUE(std::isfinite(path.length()));
        EXPECT_THAT(path.GetPointAtDistance(0, EndOfPathInstruction::Stop), Near3(anchors.front(), kTol));
        EXPECT_THAT(path.GetPointAtDistance(path.length(), EndOfPathInstruction::Stop), Near3(anchors.back(), kTol));
        float previous = -1.0f;
        for (const glm::vec3& a : anchors) {
            const float d = path.GetClosestDistanceAlongPath(a);
            EXPECT_THAT(path.GetPointAtDistance(d, EndOfPathInstruction::Stop), Near3(a, 2e-3f));
            EXPECT_GE(d, previous);
            previous = d;
            const glm::quat q = path.GetRotationAtDistance(d, EndOfPathInstruction::Stop);
            EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.y)) << "anchor at " << d;
        }
    }
}

TEST(VertexPath, ClosedPathAddsTheClosingSegmentAndReturnsToItsStart) {
    const std::vector<glm::vec3> square = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    const VertexPath open(BezierPath(square, false));
    const VertexPath closed(BezierPath(square, true));
    EXPECT_FALSE(open.isClosed());
    EXPECT_TRUE(closed.isClosed());
    // The closing side is at least as long as its 10-unit chord.
    EXPECT_GT(closed.length(), open.length() + 10.0f);
    EXPECT_THAT(open.GetPointAtDistance(open.length(), EndOfPathInstruction::Stop), Near3(square.back(), kTol));
    EXPECT_THAT(closed.GetPointAtDistance(closed.length(), EndOfPathInstruction::Stop), Near3(square.front(), kTol));
    // The closed loop is smooth at its join: the heading just before and just after agree.
    const glm::vec3 before = closed.GetDirectionAtDistance(closed.length() - 0.05f);
    const glm::vec3 after = closed.GetDirectionAtDistance(0.05f);
    EXPECT_GT(glm::dot(before, after), 0.99f);

    // Collinear anchors: the length is the straight distance, however they are spaced.
    const VertexPath line(BezierPath({{0, 0, 0}, {0, 0, 2}, {0, 0, 9}, {0, 0, 12}}));
    EXPECT_NEAR(line.length(), 12.0f, kTol);
    EXPECT_THAT(line.GetPointAtDistance(7.5f), Near3(glm::vec3(0, 0, 7.5f), kTol));
}

TEST(VertexPath, EndOfPathInstructions) {
    // A straight path 10 units along +Z: a distance reads back as a Z coordinate.
    const VertexPath path(BezierPath({{0, 0, 0}, {0, 0, 10}}));
    ASSERT_NEAR(path.length(), 10.0f, kTol);
    struct Case {
        EndOfPathInstruction end;
        float distance;
        float z;
    };
    const Case cases[] = {
        {EndOfPathInstruction::Stop, -3, 0},     {EndOfPathInstruction::Stop, 4, 4},
        {EndOfPathInstruction::Stop, 13, 10},    {EndOfPathInstruction::Loop, 4, 4},
        {EndOfPathInstruction::Loop, 13, 3},     {EndOfPathInstruction::Loop, 25, 5},
        {EndOfPathInstruction::Loop, -3, 7},     {EndOfPathInstruction::Reverse, 4, 4},
        {EndOfPathInstruction::Reverse, 13, 7},  {EndOfPathInstruction::Reverse, 20, 0},
        {EndOfPathInstruction::Reverse, 23, 3},  {EndOfPathInstruction::Reverse, -3, 3},
        {EndOfPathInstruction::Stop, NAN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "instruction " << static_cast<int>(c.end) << " distance " << c.distance);
        EXPECT_THAT(path.GetPointAtDistance(c.distance, c.end), Near3(glm::vec3(0, 0, c.z), kTol));
    }
}

TEST(VertexPath, RotationLooksAlongTheRouteAndTurnsWithIt) {
    const VertexPath path = RoutePath(TurningTrack());
    const glm::quat yaw90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

    const glm::quat straight = path.GetRotationAtDistance(5.0f);
    EXPECT_TRUE(SameRotation(straight, glm::quat(1, 0, 0, 0), 1e-5f));
    EXPECT_THAT(straight * glm::vec3(0, 0, 1), Near3(path.GetDirectionAtDistance(5.0f), kTol));

    const float afterTurn = path.length() - 5.0f;
    const glm::quat turned = path.GetRotationAtDistance(afterTurn);
    EXPECT_TRUE(SameRotation(turned, yaw90, 1e-5f));
    EXPECT_THAT(turned * glm::vec3(0, 0, 1), Near3(glm::vec3(1, 0, 0), kTol));
    EXPECT_THAT(turned * glm::vec3(0, 1, 0), Near3(glm::vec3(0, 1, 0), kTol));

    // Halfway round the turn the heading is halfway too, and the up stays level.
    const float midTurn = path.GetClosestDistanceAlongPath(TurningTrack()[3]);
    const glm::quat mid = path.GetRotationAtDistance(midTurn);
    EXPECT_TRUE(SameRotation(mid, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)), 1e-3f));
}

TEST(VertexPath, NormalsAngleTurnsTheUpVectorAboutTheDirection) {
    const std::vector<glm::vec3> flat = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
    struct Case {
        float angle;
        glm::vec3 up;
    };
    const Case cases[] = {{0, {1, 0, 0}}, {90, {0, 1, 0}}, {180, {-1, 0, 0}}, {-90, {0, -1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle);
        const VertexPath path = RoutePath(flat, c.angle);
        EXPECT_THAT(path.GetNormalAtDistance(7.0f), Near3(c.up, kTol));
        const glm::quat q = path.GetRotationAtDistance(7.0f);
        EXPECT_THAT(q * glm::vec3(0, 1, 0), Near3(c.up, kTol));
        EXPECT_THAT(q * glm::vec3(0, 0, 1), Near3(glm::vec3(0, 0, 1), kTol));
    }

    // On a path that climbs and turns the frame stays orthonormal, and a closed
    // loop's normals meet at the join.
    const VertexPath loop(BezierPath({{0, 0, 0}, {10, 4, 5}, {12, 8, 15}, {0, 3, 18}, {-6, 1, 8}}, true));
    for (float d = 0; d < loop.length(); d += loop.length() / 37.0f) {
        const glm::vec3 t = loop.GetDirectionAtDistance(d), n = loop.GetNormalAtDistance(d);
        EXPECT_NEAR(glm::dot(t, n), 0.0f, 1e-3f) << d;
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f) << d;
    }
    EXPECT_THAT(loop.GetNormalAtDistance(loop.length() - 1e-3f, EndOfPathInstruction::Stop),
                Near3(loop.GetNormalAtDistance(0), 1e-2f));
}

TEST(VertexPath, ClosestDistanceOfPointsOnAndBesideThePath) {
    const VertexPath path = RoutePath(TurningTrack());
    for (float d = 0.5f; d < path.length(); d += 1.7f) {
        SCOPED_TRACE(testing::Message() << "distance " << d);
        const glm::vec3 on = path.GetPointAtDistance(d);
        EXPECT_NEAR(path.GetClosestDistanceAlongPath(on), d, 1e-2f);
        // Beside the path, on either side (inside the turn stays within its
        // radius). In the turn a point off to the side falls on the polyline's
        // nearest vertex, a few hundredths away: well under one vertex spacing.
        const glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), path.GetDirectionAtDistance(d));
        for (float offset : {-1.5f, 2.0f}) {
            EXPECT_NEAR(path.GetClosestDistanceAlongPath(on + side * offset + glm::vec3(0, 0.7f, 0)), d, 0.05f);
        }
    }
    EXPECT_FLOAT_EQ(path.GetClosestDistanceAlongPath({0, 0, -8}), 0.0f);
    EXPECT_NEAR(path.GetClosestDistanceAlongPath({40, 1, 25}), path.length(), kTol);
}

TEST(VertexPath, ClosestDistanceMatchesAFullScanOnALongWindingPath) {
    // Long enough for many pruning boxes, winding so several boxes lie close
    // together: the pruned search must still find the global nearest point.
    std::vector<glm::vec3> anchors;
    for (int i = 0; i < 40; ++i) anchors.push_back({std::sin(i * 0.9f) * 12.0f, 0.0f, i * 4.0f});
    const VertexPath path{BezierPath(anchors)};
    const auto& v = path.vertices();

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-20, 20), y(-3, 3), z(-10, 170);
    for (int k = 0; k < 200; ++k) {
        const glm::vec3 p(x(rng), y(rng), z(rng));
        float best = INFINITY, bestAlong = 0;
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            const glm::vec3 e = v[i + 1] - v[i];
            const float u = glm::clamp(glm::dot(p - v[i], e) / glm::dot(e, e), 0.0f, 1.0f);
            const float d = glm::distance(v[i] + e * u, p);
            if (d < best) best = d, bestAlong = (i + u) * path.vertexSpacing();
        }
        const float found = path.GetClosestDistanceAlongPath(p);
        EXPECT_NEAR(glm::distance(path.GetPointAtDistance(found, EndOfPathInstruction::Stop), p), best, 1e-3f)
            << "point " << k << " expected along " << bestAlong << " got " << found;
    }
}

} // namespace
} // namespace eng
