/*
 * Checks that a path holder rebuilds its sampled path on each change and then calls its listeners,
 * who can already read the new path. Changes come as a whole new path, an edit in place or a new
 * normals angle. The later tests compare the held path with one sampled from scratch at the same
 * angle, exactly and not within a tolerance.
 */
#include "engine/path/path_holder.h"

#include <vector>

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(PathHolder, ChangedFiresAfterEveryRebuildWithTheNewPathInPlace) {
    PathHolder holder;
    EXPECT_FALSE(holder.hasPath());
    std::vector<float> lengthsSeen;
    // Reads the path from inside the callback, so a listener called before the rebuild would
    // record the old length.
    const auto id = holder.SubscribeChanged([&] { lengthsSeen.push_back(holder.path().length()); });
    int otherCalls = 0;
    holder.SubscribeChanged([&] { ++otherCalls; });

    holder.SetBezierPath(BezierPath({{0, 0, 0}, {0, 0, 10}}));
    holder.SetBezierPath(BezierPath({{0, 0, 0}, {0, 0, 30}}));
    holder.SetGlobalNormalsAngle(90.0f);
    ASSERT_EQ(lengthsSeen.size(), 3u);
    EXPECT_NEAR(lengthsSeen[0], 10.0f, 1e-3f);
    EXPECT_NEAR(lengthsSeen[1], 30.0f, 1e-3f);
    EXPECT_NEAR(holder.path().GetNormalAtDistance(5.0f).y, 1.0f, 1e-3f);

    holder.EditBezierPath([](BezierPath& p) { p.AddAnchor({0, 0, 40}); });
    EXPECT_NEAR(lengthsSeen.back(), 40.0f, 1e-3f);
    EXPECT_FLOAT_EQ(holder.bezierPath().globalNormalsAngle(), 90.0f);

    // The first listener stops at four calls: two paths, one angle and one edit. The second stays
    // subscribed and hears the last edit as its fifth.
    holder.UnsubscribeChanged(id);
    holder.EditBezierPath([](BezierPath& p) { p.MoveAnchor(2, {0, 0, 50}); });
    EXPECT_EQ(lengthsSeen.size(), 4u);
    EXPECT_EQ(otherCalls, 5);
}

TEST(PathHolder, EditWithoutAPathChangesNothing) {
    PathHolder holder;
    int calls = 0;
    holder.SubscribeChanged([&] { ++calls; });
    holder.SetGlobalNormalsAngle(90.0f);
    EXPECT_FALSE(holder.hasPath());
    EXPECT_EQ(calls, 0);
}

// A new angle only turns the frames: the holder's path matches one sampled
// afresh with that angle, vertices, normals and rotations alike, however
// many angles it was given before (each turns the frames as carried along,
// not as last turned).
TEST(PathHolder, ANewNormalsAngleGivesThePathSampledWithIt) {
    const std::vector<glm::vec3> anchors = {{0, 0, 0}, {4, 1, 10}, {-3, 2, 22}, {5, 0, 30}};
    const std::vector<std::vector<float>> angleRuns = {{35.0f}, {35.0f, -20.0f}, {90.0f, 0.0f}};
    // Half the run number picks the angles and an odd run closes the path: run 3 is the closed
    // path given 35 and then -20.
    for (int run = 0; run < 6; ++run) {
        const bool closed = run % 2 == 1;
        const std::vector<float>& angles = angleRuns[static_cast<size_t>(run / 2)];
        SCOPED_TRACE(closed ? "closed" : "open");
        SCOPED_TRACE(angles.size() == 1 ? "one angle" : "two angles");
        PathHolder holder;
        holder.SetBezierPath(BezierPath(anchors, closed));
        for (float angle : angles) holder.SetGlobalNormalsAngle(angle);
        BezierPath turned(anchors, closed);
        // Only the last angle is given to the fresh path. If turns added up, 35 and then -20 would
        // leave the held path at 15.
        turned.SetGlobalNormalsAngle(angles.back());
        const VertexPath fresh(turned);
        const VertexPath& held = holder.path();
        ASSERT_EQ(held.vertexCount(), fresh.vertexCount());
        EXPECT_EQ(held.vertices(), fresh.vertices());
        // Steps of a 37th of the length are meant to fall between vertices as well, so
        // interpolated frames are compared too.
        for (float d = 0.0f; d < fresh.length(); d += fresh.length() / 37.0f) {
            EXPECT_EQ(held.GetNormalAtDistance(d), fresh.GetNormalAtDistance(d)) << d;
            EXPECT_EQ(held.GetRotationAtDistance(d), fresh.GetRotationAtDistance(d)) << d;
        }
    }
}

// A route built at its angle and then given the same angle again (as a level
// does) keeps its frames and still tells its followers.
TEST(PathHolder, TheAngleAPathWasBuiltWithLeavesItsFramesAndStillNotifies) {
    const std::vector<glm::vec3> anchors = {{0, 0, 0}, {4, 1, 10}, {-3, 2, 22}, {5, 0, 30}};
    BezierPath turned(anchors);
    turned.SetGlobalNormalsAngle(90.0f);
    PathHolder holder;
    holder.SetBezierPath(turned);
    // Subscribed after the path is set, so the one call counted below can only come from the
    // repeated angle.
    int calls = 0;
    holder.SubscribeChanged([&] { ++calls; });
    holder.SetGlobalNormalsAngle(90.0f);
    EXPECT_EQ(calls, 1);
    const VertexPath fresh(turned);
    for (float d = 0.0f; d < fresh.length(); d += fresh.length() / 23.0f) {
        EXPECT_EQ(holder.path().GetNormalAtDistance(d), fresh.GetNormalAtDistance(d)) << d;
        EXPECT_EQ(holder.path().GetRotationAtDistance(d), fresh.GetRotationAtDistance(d)) << d;
    }
    EXPECT_GT(holder.path().GetNormalAtDistance(5.0f).y, 0.9f) << "a quarter turn takes the level right-hand side up";
}

} // namespace
} // namespace eng
