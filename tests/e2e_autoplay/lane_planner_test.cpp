// The bot's choice of lane on a straight route with real colliders: floor
// that ends on one side, hazards and burns in the runner's lane, money off to
// the side. Each case plans once from a standing start and checks which way
// the target lies.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/autoplay/lane_planner.h"
#include "engine/physics/layers.h"
#include "tests/game_runner/physics_scene.h"
#include "tests/game_runner/runner_scene.h"

namespace pip {
namespace {

using test::PhysicsScene;
using test::RunnerScene;

// A box spanning x0..x1 across the route and z0..z1 along it.
struct Span {
    float x0, x1, z0, z1;
    glm::vec3 centre(float y) const { return {(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f}; }
    glm::vec3 size(float h) const { return {x1 - x0, h, z1 - z0}; }
};

struct Case {
    std::string name;
    std::vector<Span> floor;
    std::string tag; // a trigger with this tag over `item`, if any
    Span item{};
    float startX;
    // +1: the target lies to the right of the start, -1: to the left, 0: it
    // stays, 2: either way, as long as it leaves the lane.
    int expectedSide;
};

class LanePlannerCase : public ::testing::TestWithParam<Case> {};

TEST_P(LanePlannerCase, SteersAsAGoodPlayerWould) {
    const Case& c = GetParam();
    RunnerScene s;
    PhysicsScene physics(s.world);
    const int ground = eng::NameToLayer("Ground");
    for (size_t i = 0; i < c.floor.size(); ++i)
        physics.Box("floor" + std::to_string(i), c.floor[i].centre(-0.5f), c.floor[i].size(1.0f), ground);
    if (!c.tag.empty()) {
        eng::Object* item = s.world.CreateObject(c.tag);
        item->SetTag(c.tag);
        item->transform().SetPosition(c.item.centre(0.5f));
        physics.TriggerBox(item, c.item.size(1.0f));
    }
    s.follower->speed = 6.0f;
    s.follower->canMoveSideWays = true;
    s.player->transform().SetLocalPosition({c.startX, 0.0f, 0.0f});

    LanePlanner planner;
    const LaneTarget t = planner.Plan(s.world, *s.follower, *s.player, eng::LayerBit(ground), nullptr);
    ASSERT_TRUE(t.valid);
    const float moved = t.x - c.startX;
    if (c.expectedSide == 0) EXPECT_NEAR(moved, 0.0f, 1e-4f);
    else if (c.expectedSide == 2) EXPECT_GT(std::fabs(moved), 0.05f) << "target " << t.x;
    else EXPECT_GT(moved * static_cast<float>(c.expectedSide), 0.05f) << "target " << t.x;
}

const Span kFullFloor{-3.0f, 4.0f, -5.0f, 100.0f};

INSTANTIATE_TEST_SUITE_P(
    Cases, LanePlannerCase,
    ::testing::Values(
        Case{"OpenFloorStays", {kFullFloor}, "", {}, 1.0f, 0},
        Case{"FloorEndingOnTheRightGoesLeft", {{-3.0f, 0.4f, -5.0f, 100.0f}, {0.4f, 4.0f, -5.0f, 2.5f}}, "", {}, 2.0f, -1},
        Case{"FloorEndingOnTheLeftGoesRight", {{0.4f, 4.0f, -5.0f, 100.0f}, {-3.0f, 0.4f, -5.0f, 2.5f}}, "", {}, -1.5f, 1},
        Case{"HazardInTheLaneIsPassedBy", {kFullFloor}, "Hit", {-0.6f, 0.6f, 3.0f, 4.0f}, 0.0f, 2},
        Case{"FireInTheLaneIsPassedBy", {kFullFloor}, "Fire", {-0.6f, 0.6f, 3.0f, 4.0f}, 0.0f, 2},
        Case{"MoneyOnTheLeftIsFetched", {kFullFloor}, "money", {-2.2f, -1.8f, 3.0f, 3.4f}, 0.0f, -1},
        Case{"MoneyOnTheRightIsFetched", {kFullFloor}, "money", {2.0f, 2.4f, 3.0f, 3.4f}, 0.0f, 1},
        Case{"AnUnknownTagIsIgnored", {kFullFloor}, "Scenery", {-0.6f, 0.6f, 3.0f, 4.0f}, 0.0f, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
} // namespace pip

namespace pip {
namespace {

// The planner keeps its list of tagged objects until a tag changes anywhere:
// a hazard tagged, made or untagged after the first plans must still steer
// it once the items are looked for again.
TEST(LanePlannerTags, SeesTagsGivenAndTakenAfterItsFirstScan) {
    RunnerScene s;
    PhysicsScene physics(s.world);
    const int ground = eng::NameToLayer("Ground");
    physics.Box("floor", kFullFloor.centre(-0.5f), kFullFloor.size(1.0f), ground);
    const Span lane{-0.6f, 0.6f, 3.0f, 4.0f};
    eng::Object* block = s.world.CreateObject("block");
    block->transform().SetPosition(lane.centre(0.5f));
    physics.TriggerBox(block, lane.size(1.0f));
    s.follower->speed = 6.0f;
    s.follower->canMoveSideWays = true;
    s.player->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});

    LanePlanner planner;
    // Enough plans that the items are looked for again at least once.
    auto moved = [&] {
        LaneTarget t;
        for (int i = 0; i < 20; ++i) t = planner.Plan(s.world, *s.follower, *s.player, eng::LayerBit(ground), nullptr);
        return std::fabs(t.x);
    };
    EXPECT_NEAR(moved(), 0.0f, 1e-4f) << "untagged: nothing to avoid";
    block->SetTag("Hit");
    EXPECT_GT(moved(), 0.05f) << "tagged after the first scan";
    block->SetTag("Untagged");
    EXPECT_NEAR(moved(), 0.0f, 1e-4f) << "untagged again";
    eng::Object* late = s.world.CreateObject("late");
    late->SetTag("Hit");
    late->transform().SetPosition(lane.centre(0.5f));
    physics.TriggerBox(late, lane.size(1.0f));
    EXPECT_GT(moved(), 0.05f) << "a hazard made after the first scan";
}

} // namespace
} // namespace pip
