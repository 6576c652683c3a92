#include "engine/path/path_holder.h"

#include <vector>

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(PathHolder, ChangedFiresAfterEveryRebuildWithTheNewPathInPlace) {
    PathHolder holder;
    EXPECT_FALSE(holder.hasPath());
    std::vector<float> lengthsSeen;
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

} // namespace
} // namespace eng
