#pragma once
// The domino choice panel: three tiles, each showing a piece by its two
// numbers as pips; a tap passes the tile's domino id to the section the panel
// serves. The tile's id travels as the name of its hidden text object.
#include <array>
#include <cstdint>

#include "engine/core/handle.h"
#include "game/ui/interface_panel.h"

namespace eng {
class Object;
class Text;
} // namespace eng

namespace pip {

class GameEvents;
class MissingPartGenerator;
class RandomDominoPositioner;

class DominoChoicePanel : public InterfacePanel {
public:
    struct Tile {
        eng::Handle<eng::Text> text;       // hidden; its object's name is the id
        eng::Handle<eng::Object> right;    // pip layouts 0..6 of each half
        eng::Handle<eng::Object> left;
    };
    struct Widgets {
        // Children 0..2 are the tiles; after them the caption and decoration.
        eng::Handle<eng::Object> panel;
        eng::Handle<RandomDominoPositioner> positioner;
        std::array<Tile, 3> tiles;
    };

    // Hears a section's news: panel up and down, its tiles, a tile taken, the
    // section left unfinished.
    void Attach(eng::Behaviour& host, GameEvents& events);
    void Take(Widgets widgets) { w_ = std::move(widgets); }

    void ShowDominosPanel();
    void HideDominosPanel();
    // Tile 1..3 shows the piece dx_dy; other tiles are skipped.
    void SetDominosUIText(int32_t uiPos, int32_t dx, int32_t dy);
    void turnOffAllDominoUI();
    void RandomizeDominos();
    void SetCurrentDominosPanel(MissingPartGenerator* missingPartGenerator);
    // The selected tile's button: its piece goes to the section.
    void ClickedDominoUI();
    // The selected tile leaves; with the last one the caption goes too.
    void HideClickedUI();

    // The section whose tiles the panel shows (set by the section's news).
    eng::Handle<MissingPartGenerator> currentDominoTrackScript;

private:
    Widgets w_;
};

} // namespace pip
