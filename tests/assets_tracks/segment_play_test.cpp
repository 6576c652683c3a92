// Each segment played by a probe runner: floor under it all the way for the
// line a careful player takes, the contacts that line meets, and, where the
// segment asks something of the player, a loss for the line that ignores it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/layers.h"
#include "tests/assets_tracks/track_world.h"

namespace pip::test {
namespace {

// Lanes of the two-lane segments, and the button pads beside the middle.
constexpr float kLeftLane = -1.3f, kRightLane = 2.2f;
constexpr float kLeftPad = -1.7f, kRightPad = 2.6f;

// The offset to hold from each distance on: {{0, a}, {9, b}} holds a, then b from 9.
Plan Steps(std::vector<std::pair<float, float>> steps) {
    return [steps](float d) {
        float offset = steps.front().second;
        for (const auto& [from, value] : steps)
            if (d >= from) offset = value;
        return offset;
    };
}

// Plain segments ask nothing but to stay on the floor: every side offset survives.
struct Plain {
    const char* file;
    std::vector<const char*> meets; // on the centre line
};

class PlainSegment : public ::testing::TestWithParam<Plain> {};

TEST_P(PlainSegment, FloorEverywhereTheRunnerMayBe) {
    const Plain& p = GetParam();
    for (float offset : {kLeftmost, 0.0f, 1.0f, kRightmost}) {
        TrackWorld t;
        eng::Object* seg = t.Place(p.file);
        ASSERT_NE(seg, nullptr);
        t.Frames(2);
        const RunReport r = t.Run(TrackWorld::Line(*seg), Hold(offset));
        EXPECT_TRUE(r.survived()) << p.file << " at offset " << offset << ": fell at " << r.fellAt
                                  << (r.hit ? ", hit" : "");
        if (offset != 0.0f) continue;
        for (const char* tag : p.meets) EXPECT_GE(r.Count(tag), 1) << p.file << " meets " << tag;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, PlainSegment,
    ::testing::Values(Plain{"tracks/Track1", {"canMove", "money"}}, Plain{"tracks/TrackDominos", {"Gate", "money"}},
                      Plain{"tracks/Track2_90C", {"RotateTrigger"}}, Plain{"tracks/Track3_90AC", {}},
                      Plain{"tracks/Track4Puzzle", {}},
                      Plain{"tracks/TrackEnd", {"FinishLine", "DominoRotator", "LevelEnd", "End"}},
                      Plain{"tracks/TrackEndFinale", {"FinishLine", "Win"}}),
    [](const auto& info) {
        std::string n = info.param.file;
        return n.substr(n.find('/') + 1);
    });

TEST(PlainSegmentContacts, TheClockwiseTurnHoldsAndReleasesTheFacingAndTheWinPadCelebrates) {
    TrackWorld t;
    eng::Object* turn = t.Place("tracks/Track2_90C");
    t.Frames(2);
    EXPECT_EQ(t.Run(TrackWorld::Line(*turn), Hold(0.0f)).Count("RotateTrigger"), 2)
        << "an even number leaves the runner free to turn with the route";

    eng::Object* end = t.Place("tracks/TrackEndFinale", {0, 0, 100});
    t.Frames(2);
    const eng::Object* pad = end->FindChild("WinPad");
    ASSERT_NE(pad, nullptr);
    ASSERT_FALSE(pad->GetChild(0)->activeSelf());
    t.Run(TrackWorld::Line(*end), Hold(0.0f));
    EXPECT_TRUE(pad->GetChild(0)->activeSelf()) << "the win contact shows its child 0";
}

TEST(CubeLines, OnlyTheSettledLineCarriesTheRunner) {
    // Seeds until each line has settled at least once.
    bool seen[2] = {false, false};
    for (int seed = 1; seed <= 40 && !(seen[0] && seen[1]); ++seed) {
        TrackWorld t;
        t.world.random.Seed(static_cast<uint64_t>(seed));
        eng::Object* seg = t.Place("tracks/Track5");
        t.Seconds(0.5f); // the settling line becomes floor once its tween has ended
        const eng::Object* leftCube = seg->FindChild("CubeLines/LeftCube0");
        ASSERT_NE(leftCube, nullptr);
        const bool leftSettled = leftCube->layer() == eng::kGroundLayer;
        seen[leftSettled ? 0 : 1] = true;
        const float settled = leftSettled ? kLeftLane : kRightLane;
        const float spinning = leftSettled ? kRightLane : kLeftLane;
        const auto line = TrackWorld::Line(*seg);
        EXPECT_TRUE(t.Run(line, Hold(settled)).survived()) << "seed " << seed;
        const RunReport wrong = t.Run(line, Hold(spinning));
        EXPECT_GT(wrong.fellAt, 5.0f) << "seed " << seed << ": the spinning line is no floor";
        EXPECT_LT(wrong.fellAt, 8.0f) << "seed " << seed << ": and the runner learns it at the gap";
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

struct Choice {
    const char* name;
    const char* file;
    std::vector<std::pair<float, float>> steps;
    bool survives;
    std::vector<const char*> meets;
};

class Choices : public ::testing::TestWithParam<Choice> {};

TEST_P(Choices, TheRightChoiceCrossesAndTheWrongOneLoses) {
    const Choice& c = GetParam();
    TrackWorld t;
    eng::Object* seg = t.Place(c.file);
    t.Frames(2);
    const RunReport r = t.Run(TrackWorld::Line(*seg), Steps(c.steps));
    EXPECT_EQ(r.survived(), c.survives) << c.name << ": fell at " << r.fellAt << (r.hit ? ", hit" : "");
    for (const char* tag : c.meets) EXPECT_GE(r.Count(tag), 1) << c.name << " meets " << tag;
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, Choices,
    ::testing::Values(
        // Track6: the red drawbridge wants the red button (right), the hidden
        // bridge1 of the second gap lets the blue button (left) swing bridge3.
        Choice{"BridgesRedThenBlue", "tracks/Track6", {{0, kRightPad}, {16.5f, kLeftPad}}, true,
               {"RedButton", "BlueButton", "bridgePositioner"}},
        Choice{"BridgesBlueFirst", "tracks/Track6", {{0, kLeftPad}}, false, {"BlueButton"}},
        Choice{"BridgesRedTwice", "tracks/Track6", {{0, kRightPad}}, false, {"RedButton"}},
        // Track7: each gate button opens the other lane's gate.
        Choice{"GatesFlameThenRight", "tracks/Track7", {{0, kLeftPad}, {9, kRightLane}}, true, {"RedGB"}},
        Choice{"GatesIceThenLeft", "tracks/Track7", {{0, kRightPad}, {9, kLeftLane}}, true, {"BlueGB"}},
        Choice{"GatesFlameThenStay", "tracks/Track7", {{0, kLeftPad}, {9, kLeftLane}}, false, {"RedGB", "Hit"}},
        Choice{"GatesNoButton", "tracks/Track7", {{0, 0.45f}}, false, {"Hit"}},
        // Track8: fire costs brain scale but no level; ice lanes and cubes are the good line.
        Choice{"IceLine", "tracks/Track8", {{0, kLeftLane}, {5, kRightLane}, {9, kLeftLane}, {24, 0.45f}}, true,
               {"Ice", "IcePath"}},
        Choice{"FireLine", "tracks/Track8", {{0, kRightLane}, {5, kLeftLane}, {9, kRightLane}, {24, 3.25f}}, true,
               {"Fire", "FirePath"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IceAndFire, IceCountsAsMoneyAndGoesFireGoesOutAndNeitherCounts) {
    TrackWorld t;
    eng::Object* seg = t.Place("tracks/Track8");
    t.Frames(2);
    const auto line = TrackWorld::Line(*seg);
    const RunReport ice = t.Run(line, Steps({{0, kLeftLane}, {5, kRightLane}, {9, kLeftLane}, {24, 0.45f}}));
    EXPECT_EQ(ice.levelScore, 3.0) << "three ice cubes on that line";
    EXPECT_EQ(ice.Count("Fire"), 0);
    const eng::Object* cube = seg->FindChild("Pickups/Ice0");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->childCount(), 2) << "the block went";
    EXPECT_TRUE(cube->GetChild(1)->activeSelf()) << "the popup, now child 1, came up";

    const RunReport fire = t.Run(line, Steps({{0, kRightLane}, {5, kLeftLane}, {9, kRightLane}, {24, 3.25f}}));
    EXPECT_EQ(fire.Count("Fire"), 3);
    EXPECT_EQ(fire.levelScore, 0.0);
    EXPECT_EQ(seg->FindChild("Pickups/Fire0")->childCount(), 1) << "trigger and flame went, the brazier stays";
}

TEST(LaneBlockers, AFreeLaneCrossesAndABlockedOneLoses) {
    int blockedRuns = 0;
    for (int seed = 1; seed <= 6; ++seed) {
        TrackWorld t;
        t.world.random.Seed(static_cast<uint64_t>(seed));
        eng::Object* seg = t.Place("tracks/Track9");
        t.Frames(2);
        // Read the lanes the blockers left open, the way a player sees them.
        std::vector<std::pair<float, float>> free, blocked;
        bool anyBlocked = false;
        for (auto [row, from] : {std::pair{"BlockersA", 0.0f}, std::pair{"BlockersB", 15.0f}}) {
            const eng::Object* blockers = seg->FindChild(row);
            ASSERT_NE(blockers, nullptr);
            ASSERT_EQ(blockers->childCount(), 3);
            int open = -1, shut = -1;
            for (int lane = 0; lane < 3; ++lane) (blockers->GetChild(lane)->activeSelf() ? shut : open) = lane;
            ASSERT_GE(open, 0) << "seed " << seed << ": a lane is always free";
            const float lanes[] = {-1.88f, 0.45f, 2.78f};
            free.push_back({from, lanes[open]});
            blocked.push_back({from, lanes[shut >= 0 ? shut : open]});
            anyBlocked |= shut >= 0;
        }
        const auto line = TrackWorld::Line(*seg);
        const RunReport good = t.Run(line, Steps(free));
        EXPECT_TRUE(good.survived()) << "seed " << seed;
        EXPECT_GE(good.Count("money"), 3);
        EXPECT_EQ(good.Count("Gate"), 1);
        if (anyBlocked) {
            ++blockedRuns;
            EXPECT_TRUE(t.Run(line, Steps(blocked)).hit) << "seed " << seed;
        }
    }
    EXPECT_GT(blockedRuns, 0);
}

} // namespace
} // namespace pip::test
