// The choice panel as the puzzle drives it: entering a section fills tile k
// with gap k (hidden text names and pips) and takes the panel over; the
// millisecond-seeded shuffle of the tiles' places.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "domino_scene.h"

namespace pip {
namespace {

using test::BuildDominoSet;
using test::BuildPanel;
using test::BuildSection;
using test::SetStartingWith;

// Gives the indices of the children whose own active flag is set, in rising order, so a test can
// compare the result with a one-element list and catch extra pips as well as missing ones. The
// flag ignores hidden parents.
std::vector<int> ShownPips(const eng::Object* group) {
    std::vector<int> shown;
    for (int n = 0; n < group->childCount(); ++n)
        if (group->GetChild(n)->activeSelf()) shown.push_back(n);
    return shown;
}

// Collects the x of each tile in tile order, not from left to right, so two equal lists mean the
// same tile stands in the same place. The height is checked with EXPECT because ASSERT cannot be
// used in a function that returns a value.
std::vector<float> TileXs(const test::DominoPanel& p) {
    std::vector<float> xs;
    for (const test::Tile& t : p.tiles) {
        const auto* r = t.tile->GetComponent<eng::RectTransform>();
        EXPECT_FLOAT_EQ(r->anchoredPosition.y, 320.0f);
        xs.push_back(r->anchoredPosition.x);
    }
    return xs;
}

TEST(DominoPanel, ShufflesInOneMillisecondAgreeAndEveryOrderTurnsUp) {
    eng::World world;
    test::DominoPanel p = BuildPanel(world);
    std::set<std::vector<float>> orders;
    for (uint64_t ms = 1000; ms < 1200; ++ms) {
        // No frame runs between the two shuffles: the same millisecond.
        world.SetTickOffsetMs(ms);
        p.positioner->Randomize();
        const std::vector<float> first = TileXs(p);
        // This shuffle starts from tiles that have already moved, so an equal result shows that
        // the deal depends on the millisecond and not on where the tiles stood.
        p.positioner->Randomize();
        EXPECT_EQ(TileXs(p), first) << ms;
        std::vector<float> sorted = first;
        std::sort(sorted.begin(), sorted.end());
        // Sorting drops the order and leaves the places: a place dealt twice or lost fails here.
        EXPECT_EQ(sorted, (std::vector<float>{-117, 51, 219}));
        orders.insert(first);
    }
    // Three tiles in three places have 3 * 2 * 1 = 6 orders, and the 200 seeds must reach them
    // all.
    EXPECT_EQ(orders.size(), 6u);
}

TEST(DominoPanel, TheShuffleLogsThePlacesItDealt) {
    eng::World world;
    test::DominoPanel p = BuildPanel(world);
    eng::LogCapture log;
    p.positioner->Randomize();
    const std::vector<float> xs = TileXs(p);
    // The cast keeps the decimals out: std::to_string of the float -117 would give "-117.000000".
    auto text = [](float v) { return std::to_string(static_cast<int>(v)); };
    EXPECT_EQ(log.Count("List= " + text(xs[0]) + " / " + text(xs[1]) + " / " + text(xs[2])), 1);
}

struct EntryScene {
    eng::World world;
    test::DominoPanel panel;
    eng::Object* player = nullptr;
    eng::Collider* playerCollider = nullptr;

    EntryScene() {
        world.CreateObject("Events")->AddComponent<GameEvents>();
        // The ids form a chain in which each starts with the number the one before ended on; the
        // last three are the gaps expected in tiles 0 to 2.
        BuildDominoSet(world, SetStartingWith("1_2", {"2_3", "3_4", "4_5"}));
        panel = BuildPanel(world);
        player = world.CreateObject("Player");
        player->SetTag("Player");
        playerCollider = &player->AddComponent<eng::BoxCollider>();
        playerCollider->isTrigger = true;
    }
};

TEST(DominoPanel, EnteringASectionFillsTileKWithGapKAndTakesThePanelOver) {
    EntryScene scene;
    test::Section a = BuildSection(scene.world, 0, 4, {0, 0, 0});
    test::Section b = BuildSection(scene.world, 0, 4, {0, 0, 50});
    UIManager& ui = *scene.panel.ui;

    eng::Object* stranger = scene.world.CreateObject("Coin");
    auto& other = stranger->AddComponent<eng::BoxCollider>();
    {
        eng::LogCapture log;
        // The handler is called directly, without a physics step, so its effect can be checked on
        // the next line.
        a.generator->OnTriggerEnter(other);
        EXPECT_EQ(log.Count("Player Entered"), 0);
        EXPECT_EQ(ui.currentDominoTrackScript.Get(), nullptr);
    }
    {
        eng::LogCapture log;
        a.generator->OnTriggerEnter(*scene.playerCollider);
        EXPECT_EQ(log.Count("Player Entered"), 1);
    }
    EXPECT_EQ(ui.currentDominoTrackScript.Get(), a.generator);
    const char* ids[] = {"2_3", "3_4", "4_5"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(scene.panel.tiles[k].text->object().name(), ids[k]);
        // The right half shows the first number of the id and the left half the second: for k = 1,
        // "3_4" gives right {3} and left {4}.
        EXPECT_EQ(ShownPips(scene.panel.tiles[k].right), std::vector<int>{k + 2});
        EXPECT_EQ(ShownPips(scene.panel.tiles[k].left), std::vector<int>{k + 3});
    }

    // One choice, then the next section takes the panel; the first keeps
    // its cursors and its unfilled pieces stay hidden.
    a.generator->ValidateCurrentDominoPiece("2_3");
    b.generator->OnTriggerEnter(*scene.playerCollider);
    EXPECT_EQ(ui.currentDominoTrackScript.Get(), b.generator);
    EXPECT_FALSE(a.generator->InstantiatedDominos[1]->activeSelf());
    // Back into the first: refilled, cursors as they were.
    scene.panel.tiles[0].text->object().SetName("stale");
    a.generator->OnTriggerEnter(*scene.playerCollider);
    EXPECT_EQ(ui.currentDominoTrackScript.Get(), a.generator);
    // Gap 0 is already answered, yet tile 0 gets it again: filling starts from the first gap,
    // whatever the cursors say.
    EXPECT_EQ(scene.panel.tiles[0].text->object().name(), "2_3");
    EXPECT_EQ(a.generator->currentPieceindex, 1);
    EXPECT_EQ(a.generator->clickedDominosCount, 1);
}

} // namespace
} // namespace pip
