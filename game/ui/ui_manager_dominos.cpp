// The domino choice panel: three tiles, each showing a piece by its two
// numbers as pips; a tap passes the tile's domino id to the section that the
// panel serves. The tile's id travels as the name of its hidden text object.
#include <algorithm>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/dominos/missing_part_generator.h"
#include "game/dominos/random_domino_positioner.h"
#include "game/ui/ui_manager.h"

namespace pip {

namespace {

void ShowChild(eng::Object* group, int index) {
    if (!group || index < 0 || index >= group->childCount()) return;
    group->GetChild(index)->SetActive(true);
}

void HideChild(eng::Object* group, int index) {
    if (!group || index < 0 || index >= group->childCount()) return;
    group->GetChild(index)->SetActive(false);
}

eng::Object* Selected(eng::World& world) {
    auto* ui = eng::UiSystem::Find(world);
    return ui ? ui->selected().Get() : nullptr;
}

} // namespace

void UIManager::ShowDominosPanel() {
    if (auto* panel = dominosPanel.Get()) panel->SetActive(true);
}

void UIManager::HideDominosPanel() {
    if (auto* panel = dominosPanel.Get()) {
        panel->SetActive(false);
        // Tiles accepted in this section, and the caption that went with the
        // last of them, come back for the next one.
        for (int i = 0; i < panel->childCount(); ++i) panel->GetChild(i)->SetActive(true);
    }
    turnOffAllDominoUI();
}

void UIManager::SetDominosUIText(int32_t uiPos, int32_t dx, int32_t dy) {
    eng::Text* text = nullptr;
    eng::Object* right = nullptr;
    eng::Object* left = nullptr;
    switch (uiPos) {
    case 1: text = d1.Get(); right = d1right.Get(); left = d1left.Get(); break;
    case 2: text = d2.Get(); right = d2right.Get(); left = d2left.Get(); break;
    case 3: text = d3.Get(); right = d3right.Get(); left = d3left.Get(); break;
    default: return;
    }
    if (text) {
        const std::string a = std::to_string(dx);
        const std::string b = std::to_string(dy);
        text->text = "_____\n| " + a + " | " + b + " |\n?????";
        text->object().SetName(a + "_" + b);
        // Never seen: a tap reads the object's name back.
        text->object().SetActive(false);
    }
    ShowChild(right, dx);
    ShowChild(left, dy);
}

void UIManager::turnOffAllDominoUI() {
    auto* first = d1right.Get();
    if (!first) return;
    eng::Object* groups[] = {d1right.Get(), d1left.Get(), d2right.Get(), d2left.Get(), d3right.Get(), d3left.Get()};
    const int count = first->childCount();
    for (int n = 0; n < count; ++n)
        for (eng::Object* g : groups) HideChild(g, n);
}

void UIManager::RandomizeDominos() {
    if (auto* positioner = randomDominoPositioner.Get()) positioner->Randomize();
}

void UIManager::SetCurrentDominosPanel(MissingPartGenerator* missingPartGenerator) {
    currentDominoTrackScript = missingPartGenerator;
}

void UIManager::ClickedDominoUI() {
    auto* section = currentDominoTrackScript.Get();
    eng::Object* button = Selected(world());
    if (!section || !button || button->childCount() == 0) return;
    section->ValidateCurrentDominoPiece(button->GetChild(0)->name());
}

void UIManager::HideClickedUI() {
    eng::Object* button = Selected(world());
    if (!button) return;
    if (eng::Object* tile = button->parent()) tile->SetActive(false);
    // With the last tile gone the panel's caption and decoration (its
    // children after the three tiles) have nothing left to ask about; the
    // panel itself stays up through the celebration.
    eng::Object* panel = dominosPanel.Get();
    if (!panel) return;
    const int tiles = std::min(3, panel->childCount());
    for (int i = 0; i < tiles; ++i)
        if (panel->GetChild(i)->activeSelf()) return;
    for (int i = tiles; i < panel->childCount(); ++i) panel->GetChild(i)->SetActive(false);
}

} // namespace pip
