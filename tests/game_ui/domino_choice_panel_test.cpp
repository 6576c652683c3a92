// The domino choice panel alone, driven by a section's news: its tiles show
// their pieces, each taken tile leaves, "PICK THE NEXT PIECE" goes with the
// last one, and the next panel comes back whole and blank.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/ui/domino_choice_panel.h"
#include "tests/game_ui/panel_scene.h"

namespace pip::test {
namespace {

// Builds a three-tile panel by hand, raises the section's events on it and reads the outcome from
// the active flags of its objects. Showing the panel, filling the tiles, taking them and hiding
// the panel run in that order, and a second showing proves that nothing of the first is left. The
// constant is the number of pip objects in a half, for the values 0 to 6.
constexpr int kPips = 7;

struct DominoScene : PanelScene<DominoChoicePanel> {
    DominoScene() {
        w.panel = Plain("DominosPanel");
        for (int t = 0; t < 3; ++t) {
            eng::Object* tile = Plain("Tile" + std::to_string(t + 1), w.panel.Get());
            buttons[t] = Plain("Button", tile);
            DominoChoicePanel::Tile& parts = w.tiles[static_cast<size_t>(t)];
            parts.text = &Widget<eng::Text>("Text", buttons[t]);
            parts.right = Plain("Right", tile);
            parts.left = Plain("Left", tile);
            // The pip objects are created in order from 0 and start hidden, so a half's child
            // index is also the value it shows.
            for (eng::Object* half : {parts.right.Get(), parts.left.Get()})
                for (int n = 0; n < kPips; ++n) Plain(std::to_string(n), half)->SetActive(false);
        }
        eng::Text& caption = Widget<eng::Text>("HeaderPill", w.panel.Get());
        caption.text = "PICK THE NEXT PIECE";
        header = &caption.object();
        w.panel.Get()->SetActive(false);
        panel().Attach(*host(), events());
        panel().Take(w);
    }
    int PipsShown(const eng::Handle<eng::Object>& half) {
        int shown = 0;
        for (int n = 0; n < kPips; ++n) shown += half.Get()->GetChild(n)->activeSelf() ? 1 : 0;
        return shown;
    }

    DominoChoicePanel::Widgets w;
    eng::UiSystem ui{world};
    eng::Object* buttons[3] = {};
    eng::Object* header = nullptr;
};

TEST(DominoChoicePanel, TheCaptionGoesWithTheLastTileAndTheNextPanelIsWhole) {
    DominoScene s;
    GameEvents& events = s.events();
    events.onDominoPanelShown.Raise();
    ASSERT_TRUE(s.w.panel.Get()->activeSelf());
    const int pieces[3][2] = {{1, 2}, {2, 3}, {6, 0}};
    // Tile numbers in the event start at 1 while the widget array starts at 0. The first value
    // goes to the right half and the second to the left, so {6, 0} lights right child 6 and left
    // child 0.
    for (int t = 0; t < 3; ++t) events.onDominoTile.Raise(t + 1, pieces[t][0], pieces[t][1]);
    EXPECT_EQ(s.w.tiles[2].text.Get()->object().name(), "6_0");
    EXPECT_TRUE(s.w.tiles[2].right.Get()->GetChild(6)->activeSelf());
    EXPECT_TRUE(s.w.tiles[2].left.Get()->GetChild(0)->activeSelf());

    for (int t = 0; t < 3; ++t) {
        EXPECT_TRUE(s.header->activeSelf()) << "a tile is still up before tap " << t + 1;
        // The taken event carries no tile number, so the panel learns which tile it was from the
        // selected button; the selection must therefore come before the event.
        s.ui.SetSelected(s.buttons[t]);
        events.onDominoTileTaken.Raise();
        EXPECT_FALSE(s.buttons[t]->parent()->activeSelf());
    }
    EXPECT_FALSE(s.header->activeSelf()) << "nothing left to pick";
    EXPECT_TRUE(s.w.panel.Get()->activeSelf()) << "the panel stays through the celebration";

    events.onDominoPanelHidden.Raise();
    EXPECT_FALSE(s.w.panel.Get()->activeSelf());
    events.onDominoPanelShown.Raise();
    EXPECT_TRUE(s.header->activeSelf());
    for (int t = 0; t < 3; ++t) {
        EXPECT_TRUE(s.buttons[t]->parent()->activeSelf());
        // Neither count can be negative, so a sum of 0 means both halves are blank.
        EXPECT_EQ(s.PipsShown(s.w.tiles[static_cast<size_t>(t)].right) + s.PipsShown(s.w.tiles[static_cast<size_t>(t)].left), 0);
    }
}

} // namespace
} // namespace pip::test
