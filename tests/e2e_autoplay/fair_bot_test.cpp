// The bot reads only the player's view: these build small views by hand (the
// widgets and things a frame would show) and check what the bot makes of
// them: the numbers on the tiles and at the chain's end, the tile it takes,
// the lane it steers to, and the taps it queues.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay/bot.h"
#include "app/autoplay/sight.h"
#include "app/autoplay/sight_planner.h"
#include "app/autoplay/tile_reader.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/physics/layers.h"
#include "engine/render/screen_view.h"

namespace pip {
namespace {

eng::SeenWidget Widget(std::string name, glm::vec2 min, glm::vec2 max, bool tappable = true) {
    eng::SeenWidget w;
    w.name = std::move(name);
    w.screen = {min, max};
    w.tappable = tappable;
    return w;
}

// A tile at x with `first` pips in its lower half and `second` in its upper half.
void AddTile(eng::ScreenView& v, float x, int first, int second) {
    v.widgets.push_back(Widget("Body", {x, 100}, {x + 120, 316}));
    v.widgets.push_back(Widget("Divider", {x + 14, 205}, {x + 106, 211}));
    for (int i = 0; i < first + second; ++i) {
        eng::SeenWidget pip = Widget("Pip", {}, {});
        pip.sprite = "ui_pip";
        const float y = i < first ? 120.0f + 10.0f * float(i % 8) : 220.0f + 10.0f * float(i % 8);
        pip.screen = {{x + 20 + float(i % 3) * 30, y}, {x + 40 + float(i % 3) * 30, y + 8}};
        v.widgets.push_back(pip);
    }
}

TEST(TileReader, CountsEachTilesPipsBelowAndAboveItsDividerLeftToRight) {
    eng::ScreenView v;
    v.size = {540, 960};
    AddTile(v, 300, 6, 2);
    AddTile(v, 40, 0, 5);
    AddTile(v, 170, 3, 3);
    // A tappable button with no divider is no tile.
    v.widgets.push_back(Widget("Settings", {10, 900}, {60, 950}));
    const std::vector<SeenTile> tiles = ReadTiles(v);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].first, 0);
    EXPECT_EQ(tiles[0].second, 5);
    EXPECT_EQ(tiles[1].first, 3);
    EXPECT_EQ(tiles[1].second, 3);
    EXPECT_EQ(tiles[2].first, 6);
    EXPECT_EQ(tiles[2].second, 2);
    EXPECT_NEAR(tiles[2].tapAt.x, 360.0f, 1e-3f);
}

struct ChoiceCase {
    std::string name;
    std::vector<std::pair<int, int>> tiles;
    int chainEnd;
    int thinking;  // the tile a player who thinks ahead takes
    int literal;   // the tile a literal player takes
};

class TileChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(TileChoice, FollowsTheFitRule) {
    const ChoiceCase& c = GetParam();
    std::vector<SeenTile> tiles;
    for (auto [a, b] : c.tiles) tiles.push_back({{0, 0}, a, b});
    EXPECT_EQ(ChooseTile(tiles, c.chainEnd, true), c.thinking);
    EXPECT_EQ(ChooseTile(tiles, c.chainEnd, false), c.literal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TileChoice,
    ::testing::Values(
        ChoiceCase{"OneFits", {{2, 4}, {5, 1}, {3, 3}}, 5, 1, 1},
        ChoiceCase{"NoneFits", {{2, 4}, {5, 1}}, 6, -1, -1},
        // Both fit; only 2_6 lets the rest follow (2_6, 6_2, 2_4).
        ChoiceCase{"TwoFitOneLeavesTheRestLayable", {{2, 4}, {2, 6}, {6, 2}}, 2, 1, 0},
        ChoiceCase{"TwoFitNeitherLeavesAWay", {{2, 4}, {2, 6}, {1, 1}}, 2, 0, 0},
        ChoiceCase{"TheLastTile", {{4, 4}}, 4, 0, 0}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// A piece of the chain lying along +Z at `along`, with `near` pips on its
// half toward the runner and `far` on the other.
void AddPiece(eng::ScreenView& v, uint64_t id, float along, int near, int far, float aside = 0.0f) {
    eng::SeenObject slab;
    slab.name = "Slab";
    slab.parentId = id;
    slab.center = {aside, 0.1f, along};
    slab.halfAxes[0] = {0.5f, 0, 0};
    slab.halfAxes[1] = {0, 0.1f, 0};
    slab.halfAxes[2] = {0, 0, 1.05f};
    v.objects.push_back(slab);
    for (int i = 0; i < near + far; ++i) {
        eng::SeenObject pip;
        // The view holds names as views of the objects' own: these live for the test.
        static const std::string kNames[] = {"Pip0", "Pip1", "Pip2", "Pip3", "Pip4", "Pip5", "Pip6",
                                             "Pip7", "Pip8", "Pip9", "Pip10", "Pip11", "Pip12"};
        pip.name = kNames[i];
        pip.grandparentId = id;
        pip.center = {aside + 0.1f * float(i % 3), 0.2f, along + (i < near ? -0.5f : 0.5f)};
        v.objects.push_back(pip);
    }
}

TEST(TileReader, ReadsTheFarHalfOfTheLastPieceBeforeTheFirstGap) {
    const glm::vec3 from(0, 0, 0), ahead(0, 0, 1);
    eng::ScreenView v;
    AddPiece(v, 1, 4.0f, 3, 5);
    AddPiece(v, 2, 6.25f, 5, 1);
    // After a gap (a hidden piece): a piece of the chain not reached yet.
    AddPiece(v, 3, 11.0f, 4, 4);
    // A giant domino beside the track is scenery.
    AddPiece(v, 4, 6.25f, 2, 2, 4.5f);
    EXPECT_EQ(ReadChainEnd(v, from, ahead), 1);

    eng::ScreenView none;
    EXPECT_FALSE(ReadChainEnd(none, from, ahead).has_value());

    // The runner has crept over the chain's start: what is left in view is no whole chain.
    eng::ScreenView passed;
    AddPiece(passed, 1, -3.0f, 3, 5);
    AddPiece(passed, 2, -0.75f, 5, 1);
    EXPECT_FALSE(ReadChainEnd(passed, from, ahead).has_value());
}

eng::SeenObject Thing(glm::vec3 centre, glm::vec3 half, const char* tag, int layer = 0) {
    eng::SeenObject o;
    o.center = centre;
    o.halfAxes[0] = {half.x, 0, 0};
    o.halfAxes[1] = {0, half.y, 0};
    o.halfAxes[2] = {0, 0, half.z};
    o.thingTag = tag;
    o.layer = layer;
    static uint64_t ids = 100;
    o.id = o.thingId = ++ids;
    return o;
}

struct LaneCase {
    std::string name;
    std::vector<eng::SeenObject> seen; // besides the runner
    int expectedSide;                  // +1 right, -1 left, 0 stays, 2 either way
};

class SightLanes : public ::testing::TestWithParam<LaneCase> {};

TEST_P(SightLanes, SteersByWhatIsSeenAhead) {
    const LaneCase& c = GetParam();
    eng::ScreenView v;
    v.size = {540, 960};
    v.objects = c.seen;
    RunnerSighting runner;
    runner.centre = {0.0f, 0.9f, 0.0f};
    runner.feet = {0.0f, 0.0f, 0.0f};
    SightPlanner planner;
    const SteerTarget t = planner.Plan(v, runner, {0, 0, 1}, 6.0f, 8.0f);
    ASSERT_TRUE(t.valid);
    if (c.expectedSide == 0) EXPECT_NEAR(t.offset, 0.0f, 1e-4f);
    else if (c.expectedSide == 2) EXPECT_GT(std::fabs(t.offset), 0.05f);
    else EXPECT_GT(t.offset * float(c.expectedSide), 0.05f) << "offset " << t.offset;
}

const int kGround = eng::NameToLayer("Ground");
const eng::SeenObject kFloor = Thing({0, -0.3f, 20}, {3.5f, 0.3f, 25}, "Untagged", kGround);

INSTANTIATE_TEST_SUITE_P(
    Cases, SightLanes,
    ::testing::Values(
        LaneCase{"OpenFloorStays", {kFloor}, 0},
        LaneCase{"FloorEndingOnTheRightGoesLeft",
                 {Thing({-1.95f, -0.3f, 20}, {1.55f, 0.3f, 25}, "Untagged", kGround),
                  Thing({1.55f, -0.3f, 0.5f}, {1.95f, 0.3f, 2.0f}, "Untagged", kGround)},
                 -1},
        LaneCase{"HazardInTheLaneIsPassedBy", {kFloor, Thing({0, 0.5f, 3.5f}, {0.6f, 0.5f, 0.5f}, "Hit")}, 2},
        LaneCase{"FireInTheLaneIsPassedBy", {kFloor, Thing({0, 0.2f, 3.5f}, {0.6f, 0.2f, 0.5f}, "Fire")}, 2},
        LaneCase{"CoinOnTheLeftIsFetched", {kFloor, Thing({-2.0f, 0.9f, 3.2f}, {0.36f, 0.36f, 0.06f}, "money")}, -1},
        LaneCase{"CoinOnTheRightIsFetched", {kFloor, Thing({2.0f, 0.9f, 3.2f}, {0.36f, 0.36f, 0.06f}, "money")}, 1},
        // No floor drawn at all (the camera looks elsewhere): no lane is better than another.
        LaneCase{"NothingSeenStays", {}, 0}),
    [](const ::testing::TestParamInfo<LaneCase>& info) { return info.param.name; });

TEST(SightPlanner, TakesTheButtonTheColourOfTheRaisedBridgeOnly) {
    const glm::vec4 red(1.0f, 0.30f, 0.37f, 1.0f), blue(0.25f, 0.55f, 1.0f, 1.0f);
    eng::SeenObject bridge = Thing({0, 2.5f, 14}, {3.5f, 0.15f, 2.5f}, "bridgePositioner", kGround);
    // Drawn up: its thin axis lies flat, nearly along the route.
    bridge.halfAxes[1] = {0, 0.02f, 0.15f};
    bridge.halfAxes[2] = {0, 2.5f, 0};
    bridge.color = red;
    for (const auto& [colour, wanted] : {std::pair{red, true}, std::pair{blue, false}}) {
        eng::SeenObject button = Thing({-2.0f, 0.1f, 4.0f}, {0.5f, 0.1f, 0.5f}, "RedButton");
        button.color = colour;
        eng::ScreenView v;
        v.objects = {kFloor, bridge, button};
        RunnerSighting runner;
        SightPlanner planner;
        const SteerTarget t = planner.Plan(v, runner, {0, 0, 1}, 6.0f, 8.0f);
        if (wanted) EXPECT_LT(t.offset, -0.05f) << "the matching button is fetched";
        else EXPECT_NEAR(t.offset, 0.0f, 1e-4f) << "a button of another colour is left alone";
    }
}

TEST(SightPlanner, TakesOnlyTheButtonOfTheWayShutNextBeyondIt) {
    // A red drawbridge raised ahead, and further on a blue swing bridge's
    // post with buttons of its own: the nearer blue button opens nothing here.
    const glm::vec4 red(1.0f, 0.30f, 0.37f, 1.0f), blue(0.25f, 0.55f, 1.0f, 1.0f);
    eng::SeenObject bridge = Thing({0, 2.5f, 14}, {3.5f, 0.15f, 2.5f}, "bridgePositioner", kGround);
    bridge.halfAxes[1] = {0, 0.02f, 0.15f};
    bridge.halfAxes[2] = {0, 2.5f, 0};
    bridge.color = red;
    eng::SeenObject post = Thing({0, 1.6f, 24}, {0.15f, 1.0f, 0.15f}, "Untagged");
    post.color = blue;
    // A pit's wall below the floor, as blue as the button, shuts nothing.
    eng::SeenObject wall = Thing({0, -1.2f, 10}, {3.9f, 0.9f, 0.05f}, "Untagged");
    wall.color = glm::vec4(0.56f, 0.61f, 0.85f, 1.0f);
    eng::SeenObject blueButton = Thing({-1.6f, 0.1f, 4.0f}, {0.5f, 0.1f, 0.5f}, "BlueButton");
    blueButton.color = blue;
    eng::SeenObject redButton = Thing({2.4f, 0.1f, 4.0f}, {0.5f, 0.1f, 0.5f}, "RedButton");
    redButton.color = red;
    eng::ScreenView v;
    v.objects = {kFloor, bridge, post, wall, blueButton, redButton};
    RunnerSighting runner;
    SightPlanner planner;
    const SteerTarget t = planner.Plan(v, runner, {0, 0, 1}, 6.0f, 8.0f);
    EXPECT_GT(t.offset, 0.05f) << "the red button, to the right, lowers the red bridge";
}

TEST(SightPlanner, HoldsToTheSideOfABlockChosenBeforeUntilThatSideIsShut) {
    const eng::SeenObject block = Thing({0, 0.5f, 6.0f}, {1.0f, 0.5f, 0.5f}, "Hit");
    RunnerSighting runner;
    SightPlanner planner;
    eng::ScreenView v;
    v.objects = {kFloor, block};
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 kept(1.8f * side, 0.0f, 3.6f);
        const SteerTarget t = planner.Plan(v, runner, {0, 0, 1}, 6.0f, 8.0f, 6, &kept);
        EXPECT_GT(t.offset * side, 0.05f) << "kept side " << side;
        EXPECT_GT(t.aim.x * side, 1.0f) << "kept side " << side;
    }
    // The kept side shut further on by a second block: the other side is taken.
    v.objects.push_back(Thing({-2.2f, 0.5f, 7.0f}, {1.4f, 0.5f, 0.5f}, "Hit"));
    const glm::vec3 left(-1.8f, 0.0f, 3.6f);
    const SteerTarget t = planner.Plan(v, runner, {0, 0, 1}, 6.0f, 8.0f, 6, &left);
    EXPECT_GT(t.offset, 0.05f);
}

// The bot's side of a frame: the view it is shown, and the events it queued.
std::vector<eng::PointerEvent> Queued(eng::ScriptedInputBackend& input) {
    eng::InputState state;
    input.BeginFrame(state);
    return input.lastFrameEvents();
}

TEST(FairBot, TapsWhatItReadsAfterItsPauseAndLosesTheRunnerWithTheCamera) {
    eng::ScriptedInputBackend input;
    BotOptions o;
    o.style = StyleOf(PlayerKind::Slow);
    Bot bot(input, o);
    eng::ScreenView lost;
    lost.size = {540, 960};
    eng::SeenWidget retry = Widget("Caption", {200, 300}, {340, 360});
    retry.isText = true;
    retry.text = "RETRY";
    lost.widgets.push_back(retry);
    // Within its reaction time nothing happens; then one tap on the button's text.
    for (int i = 0; i < 20; ++i) bot.AfterFrame(lost, 1.0f / 60.0f);
    EXPECT_TRUE(Queued(input).empty());
    std::vector<eng::PointerEvent> tapped;
    for (int i = 0; i < 40 && tapped.empty(); ++i) {
        bot.AfterFrame(lost, 1.0f / 60.0f);
        tapped = Queued(input);
    }
    ASSERT_EQ(tapped.size(), 2u);
    EXPECT_EQ(tapped[0].kind, eng::PointerEvent::Kind::Down);
    EXPECT_EQ(tapped[0].position, glm::vec2(270, 330));

    // In a run with no runner drawn, there is nothing to steer by.
    eng::ScreenView run;
    run.size = {540, 960};
    run.objects = {kFloor, Thing({0, 0.5f, 3.5f}, {0.6f, 0.5f, 0.5f}, "Hit")};
    for (int i = 0; i < 120; ++i) {
        bot.AfterFrame(run, 1.0f / 60.0f);
        for (const eng::PointerEvent& e : Queued(input)) EXPECT_NE(e.kind, eng::PointerEvent::Kind::Move);
    }
    EXPECT_GT(bot.runnerUnseenSeconds(), 1.5f);
}

TEST(FairBot, ALiteralPlayerTriesTheOtherFittingTileWhenOneIsRefused) {
    eng::ScriptedInputBackend input;
    BotOptions o;
    o.style = StyleOf(PlayerKind::Literal);
    Bot bot(input, o);
    // The runner before a chain whose end shows 2, and three tiles, two of which fit.
    eng::ScreenView v;
    v.size = {540, 960};
    v.objects.push_back(Thing({0, 0.9f, 0}, {0.3f, 0.9f, 0.3f}, "Player"));
    AddPiece(v, 1, 4.0f, 5, 2);
    AddTile(v, 40, 2, 4);
    AddTile(v, 210, 2, 6);
    AddTile(v, 380, 6, 2);
    // The view never changes: every tap is refused, as a tile that strands the chain is.
    // A tap is a press let go where it was made; the finger that steers the
    // runner while the player reads presses down and stays.
    std::vector<float> tappedAt;
    for (int i = 0; i < 240 && tappedAt.size() < 2; ++i) {
        bot.AfterFrame(v, 1.0f / 60.0f);
        const std::vector<eng::PointerEvent> events = Queued(input);
        for (size_t e = 0; e + 1 < events.size(); ++e)
            if (events[e].kind == eng::PointerEvent::Kind::Down && events[e + 1].kind == eng::PointerEvent::Kind::Up &&
                events[e + 1].position == events[e].position)
                tappedAt.push_back(events[e].position.x);
    }
    ASSERT_EQ(tappedAt.size(), 2u);
    EXPECT_NEAR(tappedAt[0], 100.0f, 1e-3f) << "the first tile that fits";
    EXPECT_NEAR(tappedAt[1], 270.0f, 1e-3f) << "then the other that fits, not the refused one again";
}

} // namespace
} // namespace pip
