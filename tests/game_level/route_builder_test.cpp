// The route builder: an open path through the waypoints after the first.
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/path/path_creator.h"
#include "game/level/generate_path_example.h"

namespace pip {
namespace {

struct RouteScene {
    eng::World world;
    eng::Object* routeObject = world.CreateObject("Route");
    eng::PathCreator& creator = routeObject->AddComponent<eng::PathCreator>();
    GeneratePathExample& builder = routeObject->AddComponent<GeneratePathExample>();

    eng::Object* Waypoint(glm::vec3 at) {
        eng::Object* o = world.CreateObject("wp");
        o->SetTag("Path");
        o->transform().SetPosition(at);
        builder.waypoints.push_back(o->handle());
        return o;
    }
};

TEST(GeneratePathExample, BuildsAnOpenRouteFromTheSecondWaypoint) {
    RouteScene s;
    ASSERT_TRUE(s.builder.closedLoop) << "the scene default";
    const std::vector<glm::vec3> at = {{0, 0, -5}, {0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}};
    for (glm::vec3 p : at) s.Waypoint(p);
    // The route builder's object need not stand at the origin.
    s.routeObject->transform().SetPosition({3, 1, -2});

    s.builder.GenerateCombinedPath();
    EXPECT_EQ(s.builder.waypoints.size(), at.size() - 1);
    ASSERT_TRUE(s.creator.hasPath());
    EXPECT_FALSE(s.creator.path().isClosed());
    EXPECT_FLOAT_EQ(s.creator.holder().bezierPath().globalNormalsAngle(), 90.0f);

    const float length = s.creator.path().length();
    const auto stop = eng::EndOfPathInstruction::Stop;
    EXPECT_LT(glm::distance(s.creator.GetPointAtDistance(0, stop), at[1]), 1e-3f);
    EXPECT_LT(glm::distance(s.creator.GetPointAtDistance(length, stop), at.back()), 1e-3f);
    // Through every remaining waypoint, in order.
    float previous = -1.0f;
    for (size_t i = 1; i < at.size(); ++i) {
        const float d = s.creator.GetClosestDistanceAlongPath(at[i]);
        EXPECT_LT(glm::distance(s.creator.GetPointAtDistance(d, stop), at[i]), 0.05f) << i;
        EXPECT_GT(d, previous) << i;
        previous = d;
    }
    // The route's up is the world's up on a flat track; its heading has turned with the track.
    const glm::quat end = s.creator.GetRotationAtDistance(length - 0.01f, stop);
    EXPECT_NEAR(glm::dot(end * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 1.0f, 1e-3f);
    EXPECT_GT(glm::dot(end * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), 0.95f);
}

TEST(GeneratePathExample, TooFewWaypointsLeaveThePreviousRoute) {
    RouteScene s;
    s.builder.GenerateCombinedPath(); // nothing at all
    EXPECT_FALSE(s.creator.hasPath());

    s.Waypoint({0, 0, 0});
    s.Waypoint({0, 0, 5});
    s.Waypoint({0, 0, 9});
    s.builder.GenerateCombinedPath();
    ASSERT_TRUE(s.creator.hasPath());
    const float built = s.creator.path().length();

    // One waypoint left: it is removed and there is nothing to pass through.
    s.builder.waypoints.erase(s.builder.waypoints.begin());
    s.builder.GenerateCombinedPath();
    EXPECT_TRUE(s.builder.waypoints.empty());
    ASSERT_TRUE(s.creator.hasPath());
    EXPECT_FLOAT_EQ(s.creator.path().length(), built);
}

TEST(GeneratePathExample, WaypointsAreReadWhenTheRouteIsBuilt) {
    RouteScene s;
    s.Waypoint({0, 0, 0});
    eng::Object* second = s.Waypoint({0, 0, 4});
    s.Waypoint({0, 0, 8});
    second->transform().SetPosition({0, 0, 2}); // moved before the build: counts
    s.builder.GenerateCombinedPath();
    second->transform().SetPosition({0, 0, 50}); // moved after: does not
    const auto stop = eng::EndOfPathInstruction::Stop;
    EXPECT_LT(glm::distance(s.creator.GetPointAtDistance(0, stop), glm::vec3(0, 0, 2)), 1e-3f);
    EXPECT_NEAR(s.creator.path().length(), 6.0f, 1e-2f);
}

} // namespace
} // namespace pip
