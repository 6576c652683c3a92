#include "game/ui/domino_choice_panel.h"

#include <algorithm>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/dominos/missing_part_generator.h"
#include "game/dominos/random_domino_positioner.h"
#include "game/flow/game_events.h"
#include "game/flow/set_active.h"

namespace pip {

namespace {

eng::Object* Selected(eng::World* world) {
    auto* ui = world ? eng::UiSystem::Find(*world) : nullptr;
    return ui ? ui->selected().Get() : nullptr;
}

} // namespace

void DominoChoicePanel::Attach(eng::Behaviour& host, GameEvents& events) {
    AttachTo(host);
    Listen(events.onDominoPanelShown, [this] { ShowDominosPanel(); });
    Listen(events.onDominoPanelHidden, [this] { HideDominosPanel(); });
    Listen(events.onDominoSection, [this](eng::Object* section) {
        SetCurrentDominosPanel(section ? section->GetComponent<MissingPartGenerator>() : nullptr);
    });
    Listen(events.onDominoTile, [this](int tile, int dx, int dy) { SetDominosUIText(tile, dx, dy); });
    Listen(events.onDominoTilesShuffled, [this] { RandomizeDominos(); });
    Listen(events.onDominoTileTaken, [this] { HideClickedUI(); });
    Listen(events.onDominoSectionLeft, [this](eng::Object* section) {
        // The panel is that section's only while no later section took it over.
        const MissingPartGenerator* shown = currentDominoTrackScript.Get();
        if (shown && &shown->object() == section) HideDominosPanel();
    });
}

void DominoChoicePanel::ShowDominosPanel() { SetActive(w_.panel, true); }

void DominoChoicePanel::HideDominosPanel() {
    if (auto* panel = w_.panel.Get()) {
        panel->SetActive(false);
        // Tiles accepted in this section, and the caption that went with the
        // last of them, come back for the next one.
        for (int i = 0; i < panel->childCount(); ++i) panel->GetChild(i)->SetActive(true);
    }
    turnOffAllDominoUI();
}

void DominoChoicePanel::SetDominosUIText(int32_t uiPos, int32_t dx, int32_t dy) {
    if (uiPos < 1 || uiPos > 3) return;
    const Tile& tile = w_.tiles[static_cast<size_t>(uiPos - 1)];
    if (eng::Text* text = tile.text.Get()) {
        const std::string a = std::to_string(dx);
        const std::string b = std::to_string(dy);
        text->text = "_____\n| " + a + " | " + b + " |\n?????";
        text->object().SetName(a + "_" + b);
        // Never seen: a tap reads the object's name back.
        text->object().SetActive(false);
    }
    ShowChild(tile.right.Get(), dx);
    ShowChild(tile.left.Get(), dy);
}

void DominoChoicePanel::turnOffAllDominoUI() {
    // The first tile's right half sets the number of pip layouts for all six.
    eng::Object* first = w_.tiles[0].right.Get();
    if (!first) return;
    const int count = first->childCount();
    for (int n = 0; n < count; ++n)
        for (const Tile& tile : w_.tiles) {
            HideChild(tile.right.Get(), n);
            HideChild(tile.left.Get(), n);
        }
}

void DominoChoicePanel::RandomizeDominos() {
    if (auto* positioner = w_.positioner.Get()) positioner->Randomize();
}

void DominoChoicePanel::SetCurrentDominosPanel(MissingPartGenerator* missingPartGenerator) {
    currentDominoTrackScript = missingPartGenerator;
}

void DominoChoicePanel::ClickedDominoUI() {
    auto* section = currentDominoTrackScript.Get();
    eng::Object* button = Selected(world());
    if (!section || !button || button->childCount() == 0) return;
    section->ValidateCurrentDominoPiece(button->GetChild(0)->name());
}

void DominoChoicePanel::HideClickedUI() {
    eng::Object* button = Selected(world());
    if (!button) return;
    if (eng::Object* tile = button->parent()) tile->SetActive(false);
    // With the last tile gone the panel's caption and decoration (its
    // children after the three tiles) have nothing left to ask about; the
    // panel itself stays up through the celebration.
    eng::Object* panel = w_.panel.Get();
    if (!panel) return;
    const int tiles = std::min(3, panel->childCount());
    for (int i = 0; i < tiles; ++i)
        if (panel->GetChild(i)->activeSelf()) return;
    for (int i = tiles; i < panel->childCount(); ++i) panel->GetChild(i)->SetActive(false);
}

} // namespace pip
