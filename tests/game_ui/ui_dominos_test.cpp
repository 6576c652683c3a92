// The domino choice panel's tiles: naming, pips, taps through the selection
// and the reset when the panel hides.
#include <gtest/gtest.h>

#include "engine/ui/ui_system.h"
#include "game/dominos/missing_part_generator.h"
#include "tests/game_ui/ui_scene.h"

namespace pip::test {
namespace {

// Builds a three-tile choice panel by hand and drives it through UIManager. Each test loads the
// scene, and the wire hook hands the interface its texts, pip groups and panel. Tests then fill a
// tile by number, or select a button through the UI system and call the tap operation, which finds
// its tile from that selection. Results are read back from object names and active flags. The
// fixture owns the scene, the UI system on its world and raw pointers to the buttons and caption,
// so the pointers are valid only after SetUp.
class UiDominosTest : public ::testing::Test {
protected:
    // Pips are numbered 0 to 6, so a blank half still has an object of its own and 7 is the first
    // number out of range.
    static constexpr int kPips = 7;

    void SetUp() override {
        // The hook is set before Load because the panel has to exist by the time the tests use the
        // loaded interface.
        scene.wire = [this](eng::World& w, UIManager& u) { Wire(w, u); };
        scene.Load();
    }

    void Wire(eng::World& w, UIManager& u) {
        eng::Object* panel = w.CreateObject("DominosPanel");
        u.dominosPanel = panel;
        eng::Handle<eng::Text>* texts[] = {&u.d1, &u.d2, &u.d3};
        // Two entries per tile, right before left, to match the index t * 2 + side below: tile 2's
        // left group is 1 * 2 + 1 = 3, which is d2left.
        eng::Handle<eng::Object>* groups[] = {&u.d1right, &u.d1left, &u.d2right, &u.d2left, &u.d3right, &u.d3left};
        for (int t = 0; t < 3; ++t) {
            eng::Object* tile = w.CreateObject("Tile" + std::to_string(t + 1), panel);
            eng::Object* button = w.CreateObject("Button", tile);
            buttons[t] = button;
            *texts[t] = &w.CreateObject("Text", button)->AddComponent<eng::Text>();
            for (int side = 0; side < 2; ++side) {
                eng::Object* group = w.CreateObject(side == 0 ? "Right" : "Left", tile);
                // Pips are created in number order, so a pip's child index is its number; Shown
                // relies on this.
                for (int n = 0; n < kPips; ++n) w.CreateObject("Pip" + std::to_string(n), group)->SetActive(false);
                *groups[t * 2 + side] = group;
            }
        }
        caption = w.CreateObject("HeaderPill", panel);
        panel->SetActive(false);
    }

    // Reads each pip's own flag, not its visibility in the hierarchy, so it gives the right answer
    // even while the panel is hidden.
    std::vector<int> Shown(const eng::Handle<eng::Object>& group) {
        std::vector<int> out;
        for (int n = 0; n < kPips; ++n)
            if (group.Get()->GetChild(n)->activeSelf()) out.push_back(n);
        return out;
    }

    UiScene scene;
    eng::UiSystem uiSystem{scene.world};
    eng::Object* buttons[3] = {};
    eng::Object* caption = nullptr; // "PICK THE NEXT PIECE", after the tiles
};

TEST_F(UiDominosTest, ATileCarriesItsIdInTheHiddenTextsName) {
    UIManager& u = scene.ui();
    // The arguments are the tile counted from 1, then the right number, then the left: 3 lights
    // pip 3 on the right and 5 lights pip 5 on the left.
    u.SetDominosUIText(2, 3, 5);
    eng::Text& text = *u.d2.Get();
    EXPECT_EQ(text.object().name(), "3_5");
    EXPECT_EQ(text.text, "_____\n| 3 | 5 |\n?????");
    EXPECT_FALSE(text.object().activeSelf());
    EXPECT_EQ(Shown(u.d2right), std::vector<int>{3});
    EXPECT_EQ(Shown(u.d2left), std::vector<int>{5});
    EXPECT_TRUE(Shown(u.d1right).empty());
    // Out-of-range tiles and numbers change nothing.
    u.SetDominosUIText(4, 1, 1);
    // Each half is judged by itself: the right 2 is drawn while the left 10 is dropped.
    u.SetDominosUIText(1, 2, kPips + 3);
    EXPECT_EQ(Shown(u.d1right), std::vector<int>{2});
    EXPECT_TRUE(Shown(u.d1left).empty());
}

TEST_F(UiDominosTest, HidingThePanelBringsBackEveryTileWithoutPips) {
    UIManager& u = scene.ui();
    u.ShowDominosPanel();
    EXPECT_TRUE(u.dominosPanel.Get()->activeSelf());
    u.SetDominosUIText(1, 1, 2);
    u.SetDominosUIText(3, 6, 0);
    // The selection is the button, but what HideClickedUI switches off is the button's parent, the
    // whole tile.
    uiSystem.SetSelected(buttons[0]);
    u.HideClickedUI();
    EXPECT_FALSE(buttons[0]->parent()->activeSelf());
    u.HideDominosPanel();
    EXPECT_FALSE(u.dominosPanel.Get()->activeSelf());
    for (eng::Object* b : buttons) EXPECT_TRUE(b->parent()->activeSelf());
    for (auto* g : {&u.d1right, &u.d1left, &u.d3right, &u.d3left}) EXPECT_TRUE(Shown(*g).empty());
    // The names stay until the tile is filled again.
    EXPECT_EQ(u.d1.Get()->object().name(), "1_2");
}

// The caption asks for the next piece: it goes with the last tile, not two
// seconds later with the panel, and is back when the panel next shows.
TEST_F(UiDominosTest, TheCaptionGoesWithTheLastTileAndComesBackWithTheNextPanel) {
    UIManager& u = scene.ui();
    u.ShowDominosPanel();
    // The caption is checked before each tap, with three, two and one tiles left, so hiding it too
    // early fails at the tap that caused it.
    for (int t = 0; t < 3; ++t) {
        EXPECT_TRUE(caption->activeSelf()) << "a tile is still up before tap " << t + 1;
        uiSystem.SetSelected(buttons[t]);
        u.HideClickedUI();
    }
    EXPECT_FALSE(caption->activeSelf());
    EXPECT_TRUE(u.dominosPanel.Get()->activeSelf()) << "the panel itself stays through the celebration";
    u.HideDominosPanel();
    u.ShowDominosPanel();
    // Visibility in the hierarchy needs both the object's own flag and the panel's, so this proves
    // that each was restored.
    EXPECT_TRUE(caption->activeInHierarchy());
    for (eng::Object* b : buttons) EXPECT_TRUE(b->activeInHierarchy());
}

TEST_F(UiDominosTest, ATapWithoutASectionOrSelectionChangesNothing) {
    UIManager& u = scene.ui();
    u.ShowDominosPanel();
    // The two calls reach different guards: the first has no selection to read, the second has a
    // tile but no section to pass it to. Neither may hide the tile.
    u.ClickedDominoUI(); // nothing selected, no section
    uiSystem.SetSelected(buttons[1]);
    u.ClickedDominoUI(); // selected, still no section
    EXPECT_TRUE(buttons[1]->parent()->activeSelf());
    EXPECT_FALSE(static_cast<bool>(u.currentDominoTrackScript.Get()));
}

} // namespace
} // namespace pip::test
